#include "app/desktop_host.h"

#include <sched.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/game_app.h"
#include "app/headless_host.h"
#include "app/scenario_io.h"
#include "app/scenario_parser.h"
#include "app/scenario_runner.h"
#include "app/script_file.h"
#include "app/state_dump.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio_sdl/sdl_audio_backend.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/inspector.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_painter.h"
#include "platform/window/desktop_input.h"
#include "platform/window/display_probe.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/imgui_layer.h"
#include "platform/window/window.h"

namespace rk {
namespace {

// A real frame longer than this (a breakpoint, a dragged window) counts as this long.
constexpr double kMaxFrameSeconds = 0.25;
constexpr double kDefaultScreenshotAt = 1.0;
constexpr double kBenchWarmUp = 1.0;

int CoresAvailable() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 0;
  return CPU_COUNT(&set);
}

// Runs a scenario one frame at a time: between frames, the commands up to the next wait; `wait S` holds
// the script for S seconds of real time, `frames N` for N frames. Every other command runs through the
// scenario runner, exactly as headless.
class WindowScript {
 public:
  WindowScript(GameApp& app, const scenario::Script& script) : script_(script), runner_(app, 1.0 / 60.0) {}

  // Before a frame: runs what is due. Afterwards, done() tells whether the script has ended.
  void BeforeFrame() {
    restarted_ = false;
    if (done_ || wait_left_ > 1e-6 || frames_left_ > 0) return;
    while (next_ < script_.lines.size()) {
      const scenario::Line& line = script_.lines[next_++];
      if (const auto* w = std::get_if<scenario::Wait>(&line.command)) {
        wait_left_ = w->seconds;
        if (wait_left_ > 1e-6) return;
        continue;
      }
      if (const auto* f = std::get_if<scenario::Frames>(&line.command)) {
        frames_left_ = f->count;
        if (frames_left_ > 0) return;
        continue;
      }
      single_.lines.assign(1, line);
      const ScenarioOutcome out = runner_.Run(single_);
      if (std::holds_alternative<scenario::Restart>(line.command)) restarted_ = true;
      if (out.status != ScenarioOutcome::Status::Passed || out.quit) {
        outcome_ = out;
        done_ = true;
        return;
      }
    }
    done_ = true;
  }
  void AfterFrame(double real_dt) {
    wait_left_ -= real_dt;
    if (frames_left_ > 0) --frames_left_;
  }

  bool done() const { return done_; }
  // The game was started again by the last commands (its input and services are new).
  bool restarted() const { return restarted_; }
  const ScenarioOutcome& outcome() const { return outcome_; }

 private:
  const scenario::Script& script_;
  ScenarioRunner runner_;
  scenario::Script single_;
  size_t next_ = 0;
  double wait_left_ = 0.0;
  int frames_left_ = 0;
  bool done_ = false;
  bool restarted_ = false;
  ScenarioOutcome outcome_;
};

// The window's size is the screen's.
void FollowWindow(const Window& window) {
  Screen::width = window.width();
  Screen::height = window.height();
  Screen::fullScreen = window.fullscreen();
}

int ExitStatus(const ScenarioOutcome& outcome, const std::string& script) {
  switch (outcome.status) {
    case ScenarioOutcome::Status::Passed:
      return 0;
    case ScenarioOutcome::Status::Failed:
      std::cerr << outcome.Describe(script) << "\n";
      return 1;
    case ScenarioOutcome::Status::Error:
      std::cerr << outcome.Describe(script) << "\n";
      return 2;
  }
  return 0;
}

}  // namespace

int RunDesktop(const HostOptions& options) {
  const double started = MonotonicSeconds();
  if (!HasDisplay()) {
    std::cout << "rickshaw: no display (DISPLAY and WAYLAND_DISPLAY are unset), running headless"
              << std::endl;
    return RunHeadless(options);
  }
  scenario::Script script;
  if (!options.script.empty()) {
    auto loaded = LoadScript(options.script, std::cerr);
    if (!loaded) return 2;
    script = std::move(*loaded);
  }

  // 1. Window, GL, ImGui, sound.
  std::string error;
  auto window = Window::Create(WindowConfig{}, &error);
  if (!window) {
    std::cout << "rickshaw: no window (" << error << "), running headless" << std::endl;
    return RunHeadless(options);
  }
  auto renderer = CreateGlRenderer(&error);
  if (!renderer) {
    std::cerr << "rickshaw: the renderer cannot start: " << error << "\n";
    return 2;
  }
  log::info("window: " + window->driver() + ", " + window->glVersion());
  FollowWindow(*window);
  Screen::currentResolution = {Screen::width, Screen::height, 60};
  ImGuiLayer imgui(*window);
  UiPainter painter;
  Inspector inspector;
  SdlAudioBackend sound;

  // 2. The game. The recorder stays the app's back end (scenarios still hear what played) and passes
  // every call on to the real mix.
  GameApp app(options);
  if (!app.Start()) {
    std::cerr << "rickshaw: unknown scene " << options.scene << "\n";
    return 2;
  }
  const auto connect_sound = [&] {
    Audio::recorder().SetForward(&sound);
    sound.SetListenerPaused(AudioListener::pause);
    AudioMixer::main().SendGains();
  };
  connect_sound();
  auto input = std::make_unique<DesktopInput>(app.input(), Screen::width, Screen::height);
  std::unique_ptr<WindowScript> runner;
  if (!options.script.empty()) runner = std::make_unique<WindowScript>(app, script);

  // 3. The loop.
  const bool bench = options.bench_fps > 0.0;
  const double shot_at = options.at >= 0.0 ? options.at : (runner ? -1.0 : kDefaultScreenshotAt);
  bool shot_taken = options.screenshot.empty();
  bool show_inspector = false;
  FramePacer pacer;
  double last = MonotonicSeconds(), run_time = 0.0, first_frame_ms = -1.0;
  double bench_start = -1.0;
  uint64_t bench_frames = 0;
  float fps = 0.0f;
  int status = 0;
  for (;;) {
    const double frame_start = MonotonicSeconds();
    const double dt = std::clamp(frame_start - last, 0.0, kMaxFrameSeconds);
    last = frame_start;

    // Events: window, input, host keys.
    window->PollEvents(*input, &imgui);
    if (input->quit || Application::quitRequested) break;
    if (input->toggleFullscreen) window->ToggleFullscreen();
    if (input->toggleInspector) show_inspector = !show_inspector;
    input->toggleFullscreen = input->toggleInspector = false;
    FollowWindow(*window);

    // The script's commands due before this frame.
    if (runner) {
      runner->BeforeFrame();
      if (runner->restarted()) {
        connect_sound();
        input = std::make_unique<DesktopInput>(app.input(), Screen::width, Screen::height);
      }
      if (runner->outcome().status != ScenarioOutcome::Status::Passed) break;
      ScenarioIo::BeforeFrame(app);
    }

    // The game's frame, then the 3D view, the UI and the overlays.
    app.Frame(bench ? 1.0 / 60.0 : dt);
    float backdrop[3];
    if (painter.Prepare(&app.ui(), backdrop))
      renderer->ClearWindow(backdrop[0], backdrop[1], backdrop[2], window->width(), window->height());
    else
      renderer->RenderScene(app.engine(), window->width(), window->height());
    imgui.NewFrame();
    painter.Paint(app.engine(), &app.ui(), imgui.uiFont(), imgui.pixelsToDisplay());
    if (show_inspector) inspector.Draw(app.engine(), renderer->stats(), fps);
    imgui.Render();
    run_time += dt;
    if (runner) runner->AfterFrame(dt);

    // Screenshots read the back buffer before the swap.
    const bool script_over = runner && runner->done();
    if (!shot_taken && ((shot_at >= 0.0 && run_time >= shot_at) || (shot_at < 0.0 && script_over))) {
      if (!SaveBackBufferPng(options.screenshot, window->width(), window->height(), &error)) {
        std::cerr << "rickshaw: " << error << "\n";
        status = 2;
      }
      shot_taken = true;
    }
    if (input->screenshot) {
      const std::string path = (app.data_dir() / "screenshot.png").string();
      if (SaveBackBufferPng(path, window->width(), window->height(), &error))
        log::info("screenshot: " + path);
      input->screenshot = false;
    }
    window->Swap();
    if (first_frame_ms < 0.0) first_frame_ms = (MonotonicSeconds() - started) * 1000.0;
    fps = dt > 0.0 ? static_cast<float>(0.9 * fps + 0.1 / dt) : fps;

    // Benchmark: unpaced frames counted after the warm-up.
    if (bench) {
      const double now = MonotonicSeconds();
      if (bench_start < 0.0 && now - started >= kBenchWarmUp) bench_start = now;
      if (bench_start >= 0.0) ++bench_frames;
      if (bench_start >= 0.0 && now - bench_start >= options.bench_fps) {
        const double secs = now - bench_start;
        const RenderStats& st = renderer->stats();
        std::cout << "bench: scene " << SceneManager::ActiveSceneIndex() << " \""
                  << SceneManager::ActiveSceneName() << "\" " << window->width() << "x" << window->height()
                  << ", " << bench_frames << " frames in " << secs
                  << " s = " << static_cast<double>(bench_frames) / secs << " fps on " << CoresAvailable()
                  << " cores; first frame " << first_frame_ms << " ms; 3D " << st.sceneWidth << "x"
                  << st.sceneHeight << ", " << st.instances << " instances, " << st.drawCalls << " draws"
                  << std::endl;
        break;
      }
      continue;
    }

    // The end of the run.
    if (script_over && options.seconds < 0.0 && shot_taken) break;
    if (options.seconds >= 0.0 && run_time >= options.seconds && (!runner || script_over)) break;
    if (!options.screenshot.empty() && shot_taken && options.seconds < 0.0 && (!runner || script_over)) break;
    SleepUntil(pacer.NextDeadline(frame_start, Application::targetFrameRate));
  }

  if (!options.dump.empty()) {
    std::ofstream out(options.dump);
    out << DumpState(app.engine(), app.store()) << "\n";
    if (!out) std::cerr << "rickshaw: cannot write " << options.dump << "\n";
  }
  const ScenarioOutcome outcome = runner ? runner->outcome() : ScenarioOutcome{};
  input.reset();
  runner.reset();
  app.Stop();
  Audio::recorder().SetForward(nullptr);
  if (status != 0) return status;
  return ExitStatus(outcome, options.script);
}

}  // namespace rk
