// Whole desktop frames of the 300-box test scene: engine frame, 3D view, UI pass and swap, at 1280 x 720.
// Run it under a display (xvfb-run) and pin cores to compare machines: bench/desktop_fps.sh does both.
// items_per_second is frames per second; allocs_per_frame the steady-state heap allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_counter.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/ui_painter.h"
#include "platform/window/display_probe.h"
#include "platform/window/imgui_layer.h"
#include "platform/window/window.h"
#include "scenes/box_test_scene.h"

namespace {

// Draws one frame at a time through window, renderer, ImGui layer and UI painter, for the
// benchmarks below to time. Open() must succeed before Frame(), which dereferences all three
// pointers unchecked. Members are destroyed in reverse order, so the window outlives the ImGui
// layer built on it and the renderer.
struct Desktop {
  std::unique_ptr<rk::Window> window;
  std::unique_ptr<rk::Renderer> renderer;
  std::unique_ptr<rk::ImGuiLayer> imgui;
  rk::UiPainter painter;
  std::string error;

  bool Open() {
    rk::WindowConfig config;
    config.title = "render_bench";
    config.offscreen = !rk::HasDisplay();
    window = rk::Window::Create(config, &error);
    if (!window) return false;
    renderer = rk::CreateGlRenderer(&error);
    if (!renderer) return false;
    imgui = std::make_unique<rk::ImGuiLayer>(*window);
    // Taken from the window as created, so Screen agrees with the size Frame() passes to
    // RenderScene.
    rk::Screen::width = window->width();
    rk::Screen::height = window->height();
    rk::Screen::currentResolution = {rk::Screen::width, rk::Screen::height, 60};
    return true;
  }

  // The engine steps first, so both passes draw this frame's state; UI painting has to fall
  // between the ImGui layer's NewFrame and Render, and the swap comes last.
  void Frame(rk::Engine& engine) {
    engine.Frame(1.0 / 60.0);
    renderer->RenderScene(engine, window->width(), window->height());
    imgui->NewFrame();
    float backdrop[3];
    painter.Prepare(nullptr, backdrop);
    painter.Paint(engine, nullptr, imgui->uiFont(), imgui->pixelsToDisplay());
    imgui->Render();
    window->Swap();
  }
};

void BoxTestFrames(benchmark::State& state, int quality) {
  rk::log::set_quiet(true);
  Desktop d;
  if (!d.Open()) {
    state.SkipWithError(("no window: " + d.error).c_str());
    return;
  }
  // Declared after the desktop, so it is destroyed while the window and renderer still exist.
  rk::Engine engine;
  rk::RegisterBoxTestScene();
  engine.LoadSceneNow(rk::kBoxTestSceneIndex);
  rk::QualitySettings::SetQualityLevel(quality);
  for (int i = 0; i < 30; ++i) d.Frame(engine);  // warm up: shaders, buffers, lists
  // Read after the warm-up, so first-use allocations stay out of the average: 1200 more over 600
  // timed frames would give 2.
  const uint64_t allocs_before = rk::bench::allocation_count();
  uint64_t frames = 0;
  for (auto _ : state) {
    d.Frame(engine);
    ++frames;
  }
  state.SetItemsProcessed(static_cast<int64_t>(frames));
  state.counters["allocs_per_frame"] = static_cast<double>(rk::bench::allocation_count() - allocs_before) /
                                       static_cast<double>(frames ? frames : 1);
  state.counters["instances"] = d.renderer->stats().instances;
  state.counters["scene_width"] = d.renderer->stats().sceneWidth;
  // Quality is global state; without this the level would carry over into the next benchmark.
  rk::QualitySettings::Reset();
}

void BM_BoxTestFrame_Quality2(benchmark::State& state) { BoxTestFrames(state, 2); }
void BM_BoxTestFrame_Quality5(benchmark::State& state) { BoxTestFrames(state, 5); }
// Wall-clock time also counts waits outside this thread's CPU time, such as in the swap.
BENCHMARK(BM_BoxTestFrame_Quality2)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BoxTestFrame_Quality5)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
