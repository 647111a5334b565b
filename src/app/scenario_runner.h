#pragma once
// Runs a parsed scenario against a headless game: each command drives frames, input or the store, or checks
// what the game shows. The first failed expectation stops the run.
#include <cstdint>
#include <functional>
#include <string>

#include "app/scenario_parser.h"

namespace rk {

class GameApp;

struct ScenarioOutcome {
  enum class Status { Passed, Failed, Error } status = Status::Passed;
  int line = 0;
  std::string message;  // "expected Endlessgameplaymanger.coins == 15, got 0" (control bytes escaped)
  bool quit = false;    // the script ended the run with `quit`
  // "FILE:LINE: message" ("line LINE: message" without a file name).
  std::string Describe(const std::string& file) const;
};

class ScenarioRunner {
 public:
  ScenarioRunner(GameApp& app, double dt);
  ScenarioOutcome Run(const scenario::Script& script);
  // Frames of `dt` run so far (by commands and by the host).
  uint64_t frames() const { return frames_; }
  void StepFrames(int64_t n);

 private:
  ScenarioOutcome Execute(const scenario::Line& line);
  GameApp& app_;
  double dt_;
  uint64_t frames_ = 0;
};

}  // namespace rk
