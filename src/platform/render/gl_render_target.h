#pragma once
// Offscreen targets of the 3D view. RenderTarget: a colour texture + depth, drawn into below full
// resolution or when a camera blurs, then blitted (or composited with the blur) onto the window.
// MultisampleTarget: colour and depth renderbuffers with several samples per pixel, resolved by a blit
// into a RenderTarget or straight into the window. Internal to render/.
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
  GLuint framebuffer() const { return fbo_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

class MultisampleTarget {
 public:
  MultisampleTarget() = default;
  ~MultisampleTarget();
  MultisampleTarget(const MultisampleTarget&) = delete;
  MultisampleTarget& operator=(const MultisampleTarget&) = delete;

  // (Re)allocates when size or sample count changed (the count is capped at what the driver offers) and
  // binds it for drawing. False when the framebuffer is incomplete or the driver has no multisampling.
  bool Bind(int width, int height, int samples);
  GLuint framebuffer() const { return fbo_; }
  int samples() const { return samples_; }
  // Frees the buffers (the next Bind allocates them again).
  void Release();

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

// Copies the colour of the read framebuffer's `sw` x `sh` pixels onto the draw framebuffer's `dw` x `dh`
// (linear filtering when the sizes differ; a multisampled source must be copied at its own size).
void BlitColor(GLuint read_fbo, int sw, int sh, GLuint draw_fbo, int dw, int dh);

}  // namespace rk::gl
