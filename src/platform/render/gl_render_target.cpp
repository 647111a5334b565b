/*
 * Owns the framebuffers the 3D view is drawn into off screen, and copies colour between
 * framebuffers. Both target types work alike: Bind compares the wanted size with the one last
 * allocated, rebuilds the framebuffer and its attachments only when something changed, and leaves
 * the framebuffer bound. Release and the destructors delete GL objects, so they need the context
 * current.
 */
#include "platform/render/gl_render_target.h"

namespace rk::gl {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteTextures(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names make a second Release harmless and make the next Bind allocate again.
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool RenderTarget::Bind(int width, int height) {
  // A changed size needs new objects rather than a resize, because storage from glTexStorage2D is
  // immutable. An unchanged size skips straight to the bind below.
  if (width != width_ || height != height_ || !fbo_) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    // Linear filtering is the stretch to the window.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

}  // namespace rk::gl

namespace rk::gl {

MultisampleTarget::~MultisampleTarget() { Release(); }

void MultisampleTarget::Release() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  fbo_ = color_ = depth_ = 0;
  width_ = height_ = samples_ = 0;
}

bool MultisampleTarget::Bind(int width, int height, int samples) {
  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  // Capped before the comparison with samples_: asking for 8 where the driver offers 4 compares 4
  // with 4 on the next call, so the buffers are kept instead of being rebuilt each time.
  samples = samples < max_samples ? samples : max_samples;
  // Returns before binding anything, so the caller's framebuffer stays bound and any existing
  // buffers stay allocated until Release.
  if (samples < 2) return false;
  if (width != width_ || height != height_ || samples != samples_ || !fbo_) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    width_ = width;
    height_ = height;
    samples_ = samples;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void BlitColor(GLuint read_fbo, int sw, int sh, GLuint draw_fbo, int dw, int dh) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, read_fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, draw_fbo);
  // Only colour is copied; the depth of the source stays behind. Equal sizes use nearest, which
  // copies pixel for pixel.
  glBlitFramebuffer(0, 0, sw, sh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT,
                    sw == dw && sh == dh ? GL_NEAREST : GL_LINEAR);
  // Leaves draw_fbo bound for both reading and drawing, so the source is no longer the read
  // framebuffer afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo);
}

}  // namespace rk::gl
