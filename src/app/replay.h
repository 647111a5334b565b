#pragma once
// Recording and replaying a run. The recorder writes what the run took as input (the options, the store it
// started from, and per frame the input applied, the scenario commands and the frame step) with the state
// hash after every frame; the player feeds a recording back frame for frame and reports the first frame
// whose state differs, and whether the store ends the same. File format: replay_log.h.
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame_listener.h"
#include "app/host_options.h"
#include "app/replay_hash.h"
#include "app/replay_log.h"
#include "app/scenario_parser.h"

namespace rk {

class ReplayRecorder : public FrameListener {
 public:
  ReplayRecorder(std::string path, const HostOptions& options);
  ~ReplayRecorder() override;

  // Scenario commands that change the game from outside its input: calls, field and store writes,
  // reachability, the clock, restarts, and hold buttons (pressed on their hold control, not through the
  // pointer). Other input commands need no record (their input is captured).
  static bool Records(const scenario::Command& command);
  // A command applied before the next frame, as written.
  void Command(std::string_view text);

  // Writes the frame count and the final store; later calls do nothing. False, with error(), when the
  // file could not be written.
  bool Finish();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  uint64_t frames() const { return frames_; }

  void BeforeFirstScene(GameApp& app) override;
  void AfterFrame(GameApp& app, double real_dt) override;
  void BeforeStop(GameApp& app) override;

 private:
  void Write(const std::string& text);
  void CaptureInput(uint64_t frame);

  std::string path_;
  ReplayLog header_;
  std::ofstream out_;
  StateHasher hasher_;
  std::vector<ReplayStoreEntry> end_store_;
  std::string error_;
  uint64_t frames_ = 0;
  float last_tilt_ = 0.0f;
  bool started_ = false;
  bool finished_ = false;
};

class ReplayPlayer : public FrameListener {
 public:
  explicit ReplayPlayer(ReplayLog log);

  const ReplayLog& log() const { return log_; }
  // The scenario commands recorded before frame `index` (1-based); the host runs them before that frame.
  const std::vector<std::string>& CommandsBefore(uint64_t index) const;

  // The first frame whose state hash differs from the recording (0: none so far).
  uint64_t first_mismatch() const { return first_mismatch_; }
  bool diverged() const { return first_mismatch_ != 0; }
  uint64_t frames_played() const { return played_; }
  // Compares the store at the end with the recorded one; empty when they match (or nothing was recorded).
  std::string EndStoreDifference() const;

  void BeforeFirstScene(GameApp& app) override;
  void BeforeFrame(GameApp& app, double real_dt) override;
  void AfterFrame(GameApp& app, double real_dt) override;
  void BeforeStop(GameApp& app) override;

 private:
  ReplayLog log_;
  StateHasher hasher_;
  std::vector<ReplayStoreEntry> end_store_;
  uint64_t played_ = 0;
  uint64_t first_mismatch_ = 0;
  bool restored_ = false;
};

}  // namespace rk
