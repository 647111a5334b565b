#include "app/desktop_host.h"

#include <sched.h>

#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <memory>

#include "app/frame_stats.h"
#include "app/game_app.h"
#include "app/headless_host.h"
#include "app/host_loop.h"
#include "platform/controls/gamepad_status.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/frame_rate_governor.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/inspector.h"
#include "platform/render/render_quality.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_painter.h"
#include "platform/window/desktop_input.h"
#include "platform/window/display_probe.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/imgui_layer.h"
#include "platform/window/window.h"

namespace rk {
namespace {

constexpr double kDefaultScreenshotAt = 1.0;
constexpr double kBenchWarmUp = 1.0;

int CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// The window as the host loop's renderer: its events before each frame (input, focus, host keys), the 3D
// view, the UI and the overlays after it; screenshots and the frame-rate measurement.
class WindowRenderer final : public FrameRenderer {
 public:
  WindowRenderer(Window& window, Renderer& gl, const HostOptions& options, bool scripted)
      : window_(window), gl_(gl), imgui_(window), options_(options) {
    shot_at_ = options.at >= 0.0 ? options.at : (scripted ? -1.0 : kDefaultScreenshotAt);
    shot_taken_ = options.screenshot.empty();
  }

  bool BeforeFrame(GameApp& app) override {
    // A restart made new input: the window's events go to it.
    if (!input_ || generation_ != app.generation()) {
      input_ = std::make_unique<DesktopInput>(app.input(), app.controls(), Screen::width, Screen::height);
      generation_ = app.generation();
      std::string error;
      if (!app.OpenPads(&error)) log::warn("pads: " + error);
    }
    window_.PollEvents(*input_, &imgui_);
    if (input_->quit) return false;
    if (input_->toggleFullscreen) window_.ToggleFullscreen();
    if (input_->toggleInspector) show_inspector_ = !show_inspector_;
    input_->toggleFullscreen = input_->toggleInspector = false;
    if (input_->focusChanged) {
      app.SetFocused(input_->focus);
      input_->focusChanged = false;
    }
    FollowWindow();
    return true;
  }

  bool Draw(GameApp& app, double run_seconds) override {
    const double now = MonotonicSeconds();
    const double real_dt = last_draw_ < 0.0 ? 0.0 : now - last_draw_;
    last_draw_ = now;
    float backdrop[3];
    if (painter_.Prepare(&app.ui(), backdrop))
      gl_.ClearWindow(backdrop[0], backdrop[1], backdrop[2], window_.width(), window_.height());
    else
      gl_.RenderScene(app.engine(), window_.width(), window_.height());
    imgui_.NewFrame();
    painter_.Paint(app.engine(), &app.ui(), imgui_.uiFont(), imgui_.pixelsToDisplay());
    if (show_inspector_) inspector_.Draw(app.engine(), gl_.stats(), fps_);
    imgui_.DrawNotice(Gamepad::notice);
    imgui_.Render();

    // Screenshots read the back buffer before the swap.
    std::string error;
    if (!shot_taken_ &&
        ((shot_at_ >= 0.0 && run_seconds >= shot_at_) || (shot_at_ < 0.0 && commands_ended_))) {
      if (!SaveBackBufferPng(options_.screenshot, window_.width(), window_.height(), &error)) {
        std::cerr << "rickshaw: " << error << "\n";
        status_ = 2;
      }
      shot_taken_ = true;
    }
    if (input_->screenshot) {
      const std::string path = (app.data_dir() / "screenshot.png").string();
      if (SaveBackBufferPng(path, window_.width(), window_.height(), &error))
        log::info("screenshot: " + path);
      input_->screenshot = false;
    }
    window_.Swap();
    if (first_frame_ms_ < 0.0) {
      first_frame_ms_ = (MonotonicSeconds() - started_) * 1000.0;
      if (options_.first_frame_since_ns >= 0) {
        const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        std::cout << "first frame after " << static_cast<double>(now - options_.first_frame_since_ns) / 1e6
                  << " ms" << std::endl;
        return false;
      }
    }
    HoldFrameRate(run_seconds);
    fps_ = real_dt > 0.0 ? static_cast<float>(0.9 * fps_ + 0.1 / real_dt) : fps_;
    return options_.bench_fps > 0.0 ? MeasureFrameRate() : true;
  }

  void CommandsEnded() override { commands_ended_ = true; }
  void PrintFrameStats() const { std::cout << frame_stats_.Summary() << std::flush; }
  bool NeedsFrames() const override { return !shot_taken_; }
  int status() const override { return status_; }

 private:
  void FollowWindow() {
    Screen::width = window_.width();
    Screen::height = window_.height();
    Screen::fullScreen = window_.fullscreen();
  }

  // The frame's busy time (since the last frame ended, without the pacing's sleep) goes to the governor,
  // which may lower the render scale of the next frames or cap the rate (frame_rate_governor.h).
  void HoldFrameRate(double run_seconds) {
    const double now = MonotonicSeconds(), slept = SleptSeconds();
    if (frame_end_ >= 0.0) {
      const double interval = now - frame_end_;
      const double busy = std::max(0.0, interval - (slept - slept_at_end_));
      const RenderQuality quality = RenderQualityForLevel(QualitySettings::GetQualityLevel());
      // Screenshots and --bench-fps show and measure the quality's own picture: the governor stays out.
      const bool fixed_picture = !options_.screenshot.empty() || options_.bench_fps > 0.0;
      // A restart begins a new app run, whose statics start at "nothing lowered": the governor's choice
      // is published to them again.
      if (knobs_generation_ != generation_) {
        governor_.SetKnobs(AdaptiveFrameRate::Knobs(governor_.settings()));
        knobs_generation_ = generation_;
      }
      governor_.SetEnabled(AdaptiveFrameRate::enabled && !fixed_picture);
      governor_.SetQuality(EffectiveRenderScale(quality, window_.width(), Screen::currentResolution.width),
                           quality.antialias != AntialiasMode::None);
      governor_.AddFrame(busy, interval);
      HoldAntialiasing(quality);
      if (options_.frame_stats && now - started_ >= kBenchWarmUp)
        frame_stats_.Add(run_seconds, busy, interval, AdaptiveFrameRate::drawnScale,
                         AdaptiveFrameRate::frameCap, AdaptiveFrameRate::antialiasOff);
    }
    frame_end_ = now;
    slept_at_end_ = slept;
  }

  // The governor's anti-aliasing knob on the renderer: the level's own mode, or the cheaper one while
  // the governor lowers it. Set when either changes only, so a mode chosen elsewhere is left alone.
  void HoldAntialiasing(const RenderQuality& quality) {
    const int level = QualitySettings::GetQualityLevel();
    const bool lowered = AdaptiveFrameRate::enabled && AdaptiveFrameRate::antialiasOff;
    if (level == aa_level_ && lowered == aa_lowered_) return;
    aa_level_ = level;
    aa_lowered_ = lowered;
    gl_.SetAntialiasing(lowered ? LoweredAntialiasing(quality.antialias) : quality.antialias);
  }

  // Unpaced frames counted after the warm-up; false once the measurement is printed.
  bool MeasureFrameRate() {
    const double now = MonotonicSeconds();
    if (bench_start_ < 0.0 && now - started_ >= kBenchWarmUp) bench_start_ = now;
    if (bench_start_ < 0.0) return true;
    ++bench_frames_;
    if (now - bench_start_ < options_.bench_fps) return true;
    const double secs = now - bench_start_;
    const RenderStats& st = gl_.stats();
    std::cout << "bench: scene " << SceneManager::ActiveSceneIndex() << " \""
              << SceneManager::ActiveSceneName() << "\" " << window_.width() << "x" << window_.height()
              << ", " << bench_frames_ << " frames in " << secs
              << " s = " << static_cast<double>(bench_frames_) / secs << " fps on " << CoresAvailable()
              << " cores; first frame " << first_frame_ms_ << " ms; 3D " << st.sceneWidth << "x"
              << st.sceneHeight << ", " << st.instances << " instances, " << st.drawCalls << " draws"
              << std::endl;
    return false;
  }

  Window& window_;
  Renderer& gl_;
  ImGuiLayer imgui_;
  UiPainter painter_;
  Inspector inspector_;
  const HostOptions& options_;
  std::unique_ptr<DesktopInput> input_;
  uint64_t generation_ = 0;
  bool show_inspector_ = false;
  double shot_at_ = -1.0;
  bool shot_taken_ = true;
  bool commands_ended_ = false;
  int status_ = 0;
  const double started_ = MonotonicSeconds();
  double last_draw_ = -1.0, first_frame_ms_ = -1.0, bench_start_ = -1.0;
  uint64_t bench_frames_ = 0;
  float fps_ = 0.0f;
  FrameRateGovernor governor_;
  uint64_t knobs_generation_ = 0;  // the app run the governor's knobs publish into
  int aa_level_ = -1;  // the quality level and lowering the renderer's anti-aliasing was last set for
  bool aa_lowered_ = false;
  FrameStats frame_stats_;
  double frame_end_ = -1.0, slept_at_end_ = 0.0;
};

}  // namespace

int RunDesktop(const HostOptions& options) {
  if (!HasDisplay()) {
    std::cout << "rickshaw: no display (DISPLAY and WAYLAND_DISPLAY are unset), running headless"
              << std::endl;
    return RunHeadless(options, /*report=*/true);
  }
  if (const std::string problem = CheckOptions(options); !problem.empty()) {
    std::cerr << "rickshaw: " << problem << "\n";
    return 2;
  }
  std::unique_ptr<CommandSource> commands = ScriptCommands(options, std::cerr);
  if (!commands) return 2;

  std::string error;
  auto window = Window::Create(WindowConfig{}, &error);
  // SDL falls back to its offscreen driver when the display named by DISPLAY does not answer: no window.
  if (window && window->driver() == "offscreen") {
    const char* display = std::getenv("DISPLAY");
    error = std::string("no display server answers at DISPLAY=") + (display ? display : "");
    window.reset();
  }
  if (!window) {
    std::cout << "rickshaw: the window cannot open (" << error << "), running headless" << std::endl;
    return RunHeadless(options, /*report=*/true);
  }
  auto gl = CreateGlRenderer(&error);
  if (!gl) {
    std::cerr << "rickshaw: the renderer cannot start: " << error << "\n";
    return 2;
  }
  log::info("window: " + window->driver() + ", " + window->glVersion());
  Screen::width = window->width();
  Screen::height = window->height();
  Screen::currentResolution = {Screen::width, Screen::height, 60};

  WindowRenderer renderer(*window, *gl, options, !options.script.empty());
  // The benchmark runs unpaced on a fixed step; the game runs on the real clock.
  RealClock real;
  FixedClock unpaced(1.0 / 60.0);
  const bool bench = options.bench_fps > 0.0;
  HostParts parts{bench ? static_cast<FrameClock&>(unpaced) : real, renderer, *commands,
                  SoundOutput::Speakers};
  // Without a script or a screenshot to end it, the game runs until the window closes or it quits.
  const bool open_ended =
      bench || options.first_frame_since_ns >= 0 || (options.script.empty() && options.screenshot.empty());
  parts.default_seconds = open_ended ? std::numeric_limits<double>::infinity() : 0.0;
  const int status = RunHost(options, parts);
  if (options.frame_stats) renderer.PrintFrameStats();
  return status;
}

}  // namespace rk
