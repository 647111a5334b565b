/*
 * Two passes over GL objects they own: one streams a camera's effect vertices into a single buffer
 * and blends them, the other covers the viewport with one triangle that samples a texture. Init
 * must succeed, with a GL context current, before either draws. The copy and both edge filter
 * programs are built up front, while blur programs are built on first use and fall back to the
 * copy. Neither pass sets the viewport or framebuffer, so the caller chooses the target.
 */
#include "platform/render/gl_effect_pass.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <initializer_list>

#include "platform/core/log.h"
#include "platform/render/gl_effect_shaders.h"

namespace rk::gl {

// Names still 0 are skipped, so an object whose Init never ran or failed early makes no GL calls
// for them.
EffectPass::~EffectPass() {
  if (program_) glDeleteProgram(program_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool EffectPass::Init(std::string* error) {
  program_ = BuildProgram(kEffectVertexShader, kEffectFragmentShader, "", error);
  if (!program_) return false;
  view_proj_ = glGetUniformLocation(program_, "uViewProj");
  cam_pos_ = glGetUniformLocation(program_, "uCamPos");
  fog_density_ = glGetUniformLocation(program_, "uFogDensity");
  fog_color_ = glGetUniformLocation(program_, "uFogColor");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  // Each attribute pointer records the buffer bound here into the vertex array, so Draw needs this
  // buffer bound again only for its upload.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  constexpr GLsizei stride = sizeof(EffectVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(EffectVertex, color)));
  glBindVertexArray(0);
  return true;
}

bool EffectPass::Draw(const CameraView& view, const SceneLighting& lighting) {
  if (view.effects.empty()) return false;
  const size_t bytes = view.effects.size() * sizeof(EffectVertex);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Growth doubles the need: 1000 bytes from empty reserves 2000, and the next growth comes above
  // 2000.
  if (bytes > capacity_) capacity_ = bytes * 2;
  // Respecifying the store each time lets the driver hand out fresh memory instead of waiting for
  // earlier draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), view.effects.data());
  glUseProgram(program_);
  const glm::mat4 view_proj = view.projection * view.view;
  glUniformMatrix4fv(view_proj_, 1, GL_FALSE, glm::value_ptr(view_proj));
  glUniform3fv(cam_pos_, 1, glm::value_ptr(view.position));
  glUniform1f(fog_density_, lighting.fog ? lighting.fogDensity : 0.0f);
  glUniform3fv(fog_color_, 1, glm::value_ptr(lighting.fogColor));
  glEnable(GL_DEPTH_TEST);
  // Nearer opaque surfaces still hide effects, but effects do not hide each other; they blend in
  // list order.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(view.effects.size()));
  glDisable(GL_BLEND);
  // Depth clears obey this mask too, so leaving it off would make a later clear do nothing.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return true;
}

CompositePass::~CompositePass() {
  if (copy_.id) glDeleteProgram(copy_.id);
  for (const Program& p : blurs_)
    if (p.id) glDeleteProgram(p.id);
  for (const Filter* f : {&fxaa_, &fxaa_scaled_})
    if (f->id) glDeleteProgram(f->id);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool CompositePass::Init(std::string* error) {
  if (!Build(copy_, "", error)) return false;
  for (Filter* f : {&fxaa_, &fxaa_scaled_}) {
    f->id = BuildProgram(kCompositeVertexShader, kFxaaFragmentShader,
                         f == &fxaa_scaled_ ? "#define SCALED 1\n" : "", error);
    if (!f->id) return false;
    f->scene = glGetUniformLocation(f->id, "uScene");
    f->scale = glGetUniformLocation(f->id, "uScale");
    f->max = glGetUniformLocation(f->id, "uMax");
  }
  glGenVertexArrays(1, &vao_);
  return true;
}

bool CompositePass::Build(Program& p, const std::string& defines, std::string* error) {
  p.id = BuildProgram(kCompositeVertexShader, kCompositeFragmentShader, defines, error);
  if (!p.id) return false;
  p.scene = glGetUniformLocation(p.id, "uScene");
  p.center = glGetUniformLocation(p.id, "uCenter");
  p.intensity = glGetUniformLocation(p.id, "uIntensity");
  return true;
}

const CompositePass::Program& CompositePass::Blur(int samples) {
  // Index of the largest tap count not above `samples`: 10 gives index 2 (8 taps), and 1 stays at
  // index 0 (2 taps).
  size_t taps = 0;
  while (taps + 1 < std::size(kBlurTaps) && kBlurTaps[taps + 1] <= samples) ++taps;
  Program& p = blurs_[taps];
  // After one failure no further variant is tried, but those already built stay in use.
  if (p.id || blur_failed_) return p.id ? p : copy_;
  std::string error;
  if (Build(p, "#define RADIAL_BLUR " + std::to_string(kBlurTaps[taps]) + "\n", &error)) return p;
  blur_failed_ = true;
  log::warn("renderer: the radial blur is off: " + error);
  return copy_;
}

void CompositePass::Draw(GLuint texture, float intensity, glm::vec2 center, int samples) {
  const Program& p = intensity > 0.0f ? Blur(samples) : copy_;
  glUseProgram(p.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(p.scene, 0);
  // The copy gets no centre or intensity.
  if (&p != &copy_) {
    glUniform2f(p.center, center.x, center.y);
    glUniform1f(p.intensity, intensity);
  }
  DrawTriangle();
}

void CompositePass::DrawFxaa(GLuint texture, int width, int height, int view_width, int view_height) {
  const bool scaled = width != view_width || height != view_height;
  const Filter& f = scaled ? fxaa_scaled_ : fxaa_;
  glUseProgram(f.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glUniform1i(f.scene, 0);
  // Texels per viewport pixel: 640 texels over 1280 pixels give 0.5.
  glUniform2f(f.scale, static_cast<float>(width) / static_cast<float>(view_width > 0 ? view_width : 1),
              static_cast<float>(height) / static_cast<float>(view_height > 0 ? view_height : 1));
  // The last texel index on each axis, 639 for 640, and never negative.
  glUniform2i(f.max, width > 1 ? width - 1 : 0, height > 1 ? height - 1 : 0);
  DrawTriangle();
}

void CompositePass::DrawTriangle() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // This vertex array has no attributes enabled, so the vertex shader has to make the three
  // corners without vertex data.
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

}  // namespace rk::gl
