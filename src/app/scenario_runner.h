#pragma once
// Runs a parsed scenario against a game: each command drives input or the store, asks the host loop for
// frames (app/frame_driver.h), or checks what the game shows. The first failed expectation stops the run.
#include <cstdint>
#include <functional>
#include <string>

#include "app/frame_driver.h"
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
  ScenarioRunner(GameApp& app, FrameDriver& frames);
  ScenarioOutcome Run(const scenario::Script& script);

 private:
  ScenarioOutcome Execute(const scenario::Line& line);
  GameApp& app_;
  void StepFrames(int64_t n) { frames_.RunFrames(n > 0 ? static_cast<uint64_t>(n) : 0); }
  FrameDriver& frames_;
};

}  // namespace rk
