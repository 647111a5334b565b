/*
 * Gives engine tests a base fixture that owns the engine and advances it only when a test asks,
 * plus a component that writes down its lifecycle callbacks.
 */
#pragma once
// A fresh engine per test, quiet log, fixed frame step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rk::testing {

class CoreTest : public ::testing::Test {
 protected:
  // A derived SetUp must call this one before it uses engine, which is null until then.
  void SetUp() override {
    log::set_quiet(true);
    log::clear_recent();
    engine = std::make_unique<Engine>();
  }
  // Ends the engine while the members of a derived fixture still exist.
  void TearDown() override { engine.reset(); }

  void Frames(int n, double dt = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  // Rounds to the nearest whole frame: 0.45 s at 1/60 s is 27 frames.
  void Run(double seconds, double dt = 1.0 / 60.0) {
    const int n = static_cast<int>(seconds / dt + 0.5);
    Frames(n, dt);
  }

  std::unique_ptr<Engine> engine;
};

// Records lifecycle callbacks as "name:Callback" lines into a shared journal.
class Recorder : public Component {
 public:
  // Not owned: reset it before the vector goes away. While null, notes are dropped.
  static inline std::vector<std::string>* journal = nullptr;
  std::string label = "r";
  void note(const char* what) {
    if (journal) journal->push_back(label + ":" + what);
  }
  void Awake() override { note("Awake"); }
  void OnEnable() override { note("OnEnable"); }
  void Start() override { note("Start"); }
  void FixedUpdate() override { note("FixedUpdate"); }
  void Update() override { note("Update"); }
  void LateUpdate() override { note("LateUpdate"); }
  void OnDisable() override { note("OnDisable"); }
  void OnDestroy() override { note("OnDestroy"); }
};

}  // namespace rk::testing
