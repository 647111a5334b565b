#pragma once
// The renderer interface the hosts drive once a frame, after the engine's frame. The desktop host uses the
// GL ES 3 renderer (gl_renderer.h); the headless host and tests a NullRenderer, which never touches GL.
#include <cstdint>
#include <memory>

#include "platform/render/antialias_mode.h"

namespace rk {

class Engine;

struct RenderStats {
  uint64_t frames = 0;       // frames rendered so far
  int views = 0;             // cameras drawn in the last frame
  int instances = 0;         // mesh instances drawn in the last frame (over all cameras)
  int drawCalls = 0;         // instanced draws and blur passes in the last frame (copies not counted)
  float renderScale = 1.0f;  // fraction of the window the 3D view was drawn at
  int msaaSamples = 1;       // anti-aliasing samples per pixel of the 3D view
  AntialiasMode antialias = AntialiasMode::None;  // how the last frame's 3D view was smoothed
  int sceneWidth = 0, sceneHeight = 0;            // pixels of the 3D view
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Draws the cameras of `engine` into the window's back buffer of `width` x `height` pixels. The UI is
  // drawn over it afterwards, at full resolution.
  virtual void RenderScene(const Engine& engine, int width, int height) = 0;
  // Fills the window with one colour instead (an opaque UI backdrop hides the 3D view). RGBA 0..1.
  virtual void ClearWindow(float r, float g, float b, int width, int height) = 0;
  virtual const RenderStats& stats() const = 0;
  // The 3D view's anti-aliasing from the next frame on (its offscreen targets are rebuilt to match). It
  // holds until the next call or until the quality level changes, which brings back that level's own mode
  // (RenderQuality::antialias). Where the driver has no multisampling, a multisampled mode draws Fxaa.
  virtual void SetAntialiasing(AntialiasMode mode) = 0;
  // The mode the next frame is drawn with.
  virtual AntialiasMode antialiasing() const = 0;
};

// Draws nothing; counts frames.
class NullRenderer final : public Renderer {
 public:
  void RenderScene(const Engine&, int width, int height) override {
    ++stats_.frames;
    stats_.sceneWidth = width;
    stats_.sceneHeight = height;
  }
  void ClearWindow(float, float, float, int width, int height) override {
    ++stats_.frames;
    stats_.sceneWidth = width;
    stats_.sceneHeight = height;
  }
  const RenderStats& stats() const override { return stats_; }
  // Kept and reported back; nothing is drawn with it.
  void SetAntialiasing(AntialiasMode mode) override { mode_ = mode; }
  AntialiasMode antialiasing() const override { return mode_; }

 private:
  RenderStats stats_;
  AntialiasMode mode_ = AntialiasMode::None;
};

}  // namespace rk
