#pragma once
// The offscreen colour texture + depth target the 3D view is drawn into below full resolution (or when a
// camera blurs), stretched onto the window afterwards by the composite pass. Internal to render/.
#include "platform/render/gl_program.h"

namespace rk::gl {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)allocates when the size changed and binds it for drawing. False when the framebuffer is incomplete.
  bool Bind(int width, int height);
  GLuint texture() const { return color_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace rk::gl
