/*
 * Owns an engine and an ad SDK for each test and gives the SDK whichever network the test picks.
 * SetUp makes only the engine, so a test must call UseRecording, UseSimulated or Install before it
 * uses sdk. After that Frames drives the rest, and network events reach their listeners during a
 * frame.
 */
#pragma once
// An engine with the SDK installed on a recording or a simulated network, and helpers to run frames.
#include <gtest/gtest.h>

#include <memory>

#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/recording_ad_network.h"
#include "platform/adsdk/simulated_ad_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rk::testing {

class AdSdkTest : public ::testing::Test {
 public:
  void SetUp() override {
    log::set_quiet(true);
    engine = std::make_unique<Engine>();
  }
  void TearDown() override {
    // The SDK was built on a reference to the engine, so it goes first.
    sdk.reset();
    engine.reset();
  }
  RecordingAdNetwork& UseRecording() {
    auto net = std::make_unique<RecordingAdNetwork>();
    // Taken before the move: the SDK owns the network from then on, and this pointer is good only
    // while sdk lives.
    recording = net.get();
    Install(std::move(net));
    return *recording;
  }
  SimulatedAdNetwork& UseSimulated(SimulatedAdNetworkSettings settings = {}) {
    auto net = std::make_unique<SimulatedAdNetwork>(settings);
    simulated = net.get();
    Install(std::move(net));
    sdk->SetLockstep(true);
    return *simulated;
  }
  void Install(std::unique_ptr<AdNetwork> net) {
    sdk = std::make_unique<AdSdk>(*engine, std::move(net));
    engine->AddSystem(sdk.get());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(1.0 / 60.0);
  }

  std::unique_ptr<Engine> engine;
  std::unique_ptr<AdSdk> sdk;
  RecordingAdNetwork* recording = nullptr;
  SimulatedAdNetwork* simulated = nullptr;
};

}  // namespace rk::testing
