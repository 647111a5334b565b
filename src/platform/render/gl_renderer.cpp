#include "platform/render/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/render/frame_rate_governor.h"
#include "platform/render/gl_effect_pass.h"
#include "platform/render/gl_render_target.h"
#include "platform/render/gl_scene_pass.h"
#include "platform/render/render_list.h"

namespace rk {
namespace {

class GlRenderer final : public Renderer {
 public:
  bool Init(std::string* error) { return scene_.Init(error) && composite_.Init(error); }

  void RenderScene(const Engine& engine, int width, int height) override {
    if (width <= 0 || height <= 0) return;
    const RenderQuality quality = RenderQualityForLevel(QualitySettings::GetQualityLevel());
    // A new quality level brings back its own anti-aliasing.
    if (chosen_ && chosen_level_ != QualitySettings::GetQualityLevel()) chosen_.reset();
    // The quality's scale, lowered by the frame-rate governor where the machine cannot hold the rate.
    const float scale =
        AdaptiveFrameRate::ScaleFor(EffectiveRenderScale(quality, width, Screen::currentResolution.width));
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));

    list_.Build(engine, quality, sw, sh);
    bool blurred = false, blurs_all = false;
    for (const CameraView& v : list_) {
      blurred = blurred || v.blurIntensity > 0.0f;
      // A blurred camera over the whole window rewrites every pixel: nothing need be copied under it.
      const PixelRect px = ToPixels(v.rect, width, height);
      blurs_all = blurs_all || (v.blurIntensity > 0.0f && px.x == 0 && px.y == 0 && px.width == width &&
                                px.height == height);
    }

    // 1. The 3D view: into the multisampled target when the mode multisamples, into the texture target
    // when it is scaled, blurred or filtered, else straight into the window. Each camera clears its own
    // viewport and the copies below cover the whole window, so nothing clears the window first.
    const bool any = list_.viewCount() > 0;
    const bool scaled = sw != width || sh != height;
    AntialiasMode mode = antialiasing();
    // A resolve must land in the same colour format, so samples always resolve into the texture target.
    const bool multisampled = any && AntialiasSamples(mode) > 1 && target_.Bind(sw, sh) &&
                              msaa_.Bind(sw, sh, AntialiasSamples(mode));
    // A mode without samples frees the multisampled buffers.
    if (!multisampled) msaa_.Release();
    // Without multisampling in the driver the edges are still smoothed, by the filter.
    if (AntialiasSamples(mode) > 1 && !multisampled) mode = AntialiasMode::Fxaa;
    const bool filtered = any && mode == AntialiasMode::Fxaa;
    const bool textured = multisampled || (any && (scaled || blurred || filtered) && target_.Bind(sw, sh));
    if (!any) {
      // Without a camera the UI draws over a plain window.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, width, height);
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (multisampled) {
      glBindFramebuffer(GL_FRAMEBUFFER, msaa_.framebuffer());
    } else if (textured) {
      glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer());
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const bool offscreen = multisampled || textured;
    const int tw = offscreen ? sw : width, th = offscreen ? sh : height;
    const bool outlined = any && mode == AntialiasMode::Edges;
    stats_.drawCalls = any ? scene_.Draw(list_, tw, th, quality, outlined) : 0;

    // 2. Resolve the samples (a multisampled copy keeps its size), then stretch onto the window: through
    // the edge filter (one full-screen draw) or a plain blit; cameras with a radial blur get it over their
    // own viewport.
    if (multisampled) gl::BlitColor(msaa_.framebuffer(), sw, sh, target_.framebuffer(), sw, sh);
    if (textured) {
      if (filtered) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        composite_.DrawFxaa(target_.texture(), sw, sh, width, height);
        stats_.drawCalls += 1;
      } else if (!blurs_all) {
        gl::BlitColor(target_.framebuffer(), sw, sh, 0, width, height);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, width, height);
      for (const CameraView& v : list_) {
        if (v.blurIntensity <= 0.0f) continue;
        const PixelRect px = ToPixels(v.rect, width, height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(px.x, px.y, px.width, px.height);
        const glm::vec2 centre{v.rect.x + v.blurCenter.x * v.rect.width,
                               v.rect.y + v.blurCenter.y * v.rect.height};
        composite_.Draw(target_.texture(), v.blurIntensity, centre, v.blurSamples);
        glDisable(GL_SCISSOR_TEST);
        stats_.drawCalls += 1;
      }
    }
    // The UI draws over the window, with a depth buffer it does not test.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);

    ++stats_.frames;
    stats_.views = list_.viewCount();
    stats_.instances = 0;
    for (const CameraView& v : list_) stats_.instances += v.instanceCount;
    stats_.renderScale = offscreen ? static_cast<float>(sw) / static_cast<float>(width) : 1.0f;
    stats_.msaaSamples = multisampled ? msaa_.samples() : 1;
    stats_.antialias = multisampled ? (msaa_.samples() >= 4 ? AntialiasMode::Msaa4 : AntialiasMode::Msaa2)
                                    : (filtered   ? AntialiasMode::Fxaa
                                       : outlined ? AntialiasMode::Edges
                                                  : AntialiasMode::None);
    AdaptiveFrameRate::drawnScale = scale;
    stats_.sceneWidth = tw;
    stats_.sceneHeight = th;
    if (const std::string e = gl::TakeError(); !e.empty() && !reported_error_) {
      reported_error_ = true;
      log::warn("renderer: " + e);
    }
  }

  void ClearWindow(float r, float g, float b, int width, int height) override {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ++stats_.frames;
    stats_.views = stats_.instances = stats_.drawCalls = 0;
    stats_.sceneWidth = width;
    stats_.sceneHeight = height;
  }

  const RenderStats& stats() const override { return stats_; }

  void SetAntialiasing(AntialiasMode mode) override {
    chosen_ = mode;
    chosen_level_ = QualitySettings::GetQualityLevel();
  }

  AntialiasMode antialiasing() const override {
    const int level = QualitySettings::GetQualityLevel();
    if (chosen_ && chosen_level_ == level) return *chosen_;
    return RenderQualityForLevel(level).antialias;
  }

 private:
  gl::ScenePass scene_;
  gl::CompositePass composite_;
  gl::RenderTarget target_;
  gl::MultisampleTarget msaa_;
  RenderList list_;
  RenderStats stats_;
  bool reported_error_ = false;
  // The mode SetAntialiasing chose, and the quality level it was chosen under.
  std::optional<AntialiasMode> chosen_;
  int chosen_level_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(std::string* error) {
  auto r = std::make_unique<GlRenderer>();
  if (!r->Init(error)) return nullptr;
  return r;
}

}  // namespace rk
