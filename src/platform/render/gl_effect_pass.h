#pragma once
// Draws a camera's effects (particle billboards and line strips) blended over its opaque batches, depth
// tested but not written. Internal to render/.
#include <iterator>
#include <string>

#include "platform/render/gl_program.h"
#include "platform/render/render_list.h"

namespace rk::gl {

class EffectPass {
 public:
  EffectPass() = default;
  ~EffectPass();
  EffectPass(const EffectPass&) = delete;
  EffectPass& operator=(const EffectPass&) = delete;

  bool Init(std::string* error);
  // With the camera's viewport already set. Returns whether it drew.
  bool Draw(const CameraView& view, const SceneLighting& lighting);

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint view_proj_ = -1, cam_pos_ = -1, fog_density_ = -1, fog_color_ = -1;
  size_t capacity_ = 0;  // bytes
};

// Stretches the offscreen scene texture over the window, applying a radial blur or the edge filter where
// asked.
class CompositePass {
 public:
  CompositePass() = default;
  ~CompositePass();
  CompositePass(const CompositePass&) = delete;
  CompositePass& operator=(const CompositePass&) = delete;

  bool Init(std::string* error);
  // Draws `texture` over the viewport that is set; intensity 0 copies it. The blur takes the most taps
  // of kBlurTaps up to `samples` (at least the fewest).
  void Draw(GLuint texture, float intensity, glm::vec2 center, int samples);
  static constexpr int kBlurTaps[] = {2, 4, 8, 16};
  // Draws `texture` of `width` x `height` texels through the edge filter over the viewport that is set,
  // of `view_width` x `view_height` pixels.
  void DrawFxaa(GLuint texture, int width, int height, int view_width, int view_height);

 private:
  struct Program {
    GLuint id = 0;
    GLint scene = -1, center = -1, intensity = -1;
  };
  void DrawTriangle();
  bool Build(Program& p, const std::string& defines, std::string* error);
  // The blur program of the most taps up to `samples`, built when first drawn with; the copy, with one
  // warning, once a build failed.
  const Program& Blur(int samples);
  Program copy_;
  Program blurs_[std::size(kBlurTaps)];
  bool blur_failed_ = false;
  struct Filter {
    GLuint id = 0;
    GLint scene = -1, scale = -1, max = -1;
  };
  Filter fxaa_, fxaa_scaled_;
  GLuint vao_ = 0;
};

}  // namespace rk::gl
