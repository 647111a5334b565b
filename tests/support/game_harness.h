#pragma once
// Running the game in a test, as the app does it:
// - HeadlessOptions: the options of a quiet headless run on a data directory;
// - GameHarness: a GameApp started on a data directory of its own, driven by the host loop on a fixed step
//   (the app's own order of services, the same frames the headless runner runs);
// (A fixture that builds its own slice of a scene starts from support/fresh_app_run.h instead.)
#include <memory>
#include <string>

#include "app/frame_listener.h"
#include "app/game_app.h"
#include "app/host_loop.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "support/temp_dir.h"

namespace rk::support {

inline HostOptions HeadlessOptions(const std::string& data_dir, const std::string& scene = "") {
  HostOptions o;
  o.headless = true;
  o.quiet = true;
  o.scene = scene;
  o.data_dir = data_dir;
  return o;
}

class GameHarness {
 public:
  // The game with these options; an empty data_dir is a temporary one of the harness. Listeners are
  // attached before the start (they see the first scene being made).
  explicit GameHarness(HostOptions options, std::initializer_list<FrameListener*> listeners = {})
      : options_(Prepared(std::move(options))),
        app_(std::make_unique<GameApp>(options_)),
        clock_(options_.dt),
        loop_(std::make_unique<HostLoop>(*app_, clock_, no_window_)) {
    for (FrameListener* l : listeners) app_->AddFrameListener(l);
    started_ = app_->Start();
  }
  ~GameHarness() {
    loop_.reset();
    app_.reset();
  }
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  bool started() const { return started_; }
  GameApp& app() { return *app_; }
  Engine& engine() { return app_->engine(); }
  HostLoop& loop() { return *loop_; }
  const std::filesystem::path& data_dir() const { return app_->data_dir(); }
  void Frames(uint64_t n) { loop_->RunFrames(n); }

 private:
  // The data directory (the harness's own unless given) and the log as the options say.
  HostOptions Prepared(HostOptions o) {
    if (o.data_dir.empty()) o.data_dir = (dir_.path() / "data").string();
    log::set_quiet(o.quiet);
    return o;
  }

  TempDir dir_{"rk-game"};
  HostOptions options_;
  std::unique_ptr<GameApp> app_;
  FixedClock clock_;
  NoWindow no_window_;
  std::unique_ptr<HostLoop> loop_;
  bool started_ = false;
};

}  // namespace rk::support
