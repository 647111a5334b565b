// The shipped city's traffic loops as the scene lays them out: unbroken lanes round each loop, and at every
// signalled junction a stop line that leaves a stopped car short of the approach's red-light volume.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "career/map_traffic.h"
#include "career/open_map.h"
#include "career/traffic_signal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"
#include "scenes/career_scene_world.h"
#include "support/fresh_app_run.h"

namespace rk::testing {
namespace {

class CityTrafficTest : public ::testing::Test {
 protected:
  support::FreshAppRun fresh;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  OpenMapResult loaded;
  std::vector<TrafficSignal*> signals;

  void SetUp() override {
    log::set_quiet(true);
    loaded = LoadOpenMap();
    ASSERT_TRUE(loaded.ok());
    Engine::BuildScope scope(*engine);
    signals = BuildSignals(*engine, engine->CreateObject("Root"), loaded.map);
  }
};

TEST_F(CityTrafficTest, EveryLoopIsOneUnbrokenLaneKeptToTheLeft) {
  const OpenMap& m = loaded.map;
  ASSERT_FALSE(m.traffic.empty());
  for (const MapTrafficLoop& loop : m.traffic) {
    const auto legs = TrafficLoopLegs(m, loop, signals);
    ASSERT_GE(legs->size(), loop.route.size()) << loop.name;
    float total = 0.0f;
    for (size_t i = 0; i < legs->size(); ++i) {
      const TrafficLeg& l = (*legs)[i];
      const TrafficLeg& next = (*legs)[(i + 1) % legs->size()];
      EXPECT_LT(glm::length(l.to - next.from), 1e-3f)
          << loop.name << " leg " << i << " does not meet the next";
      EXPECT_GT(l.length, 0.0f);
      EXPECT_NEAR(glm::length(l.to - l.from), l.length, 1e-3f);
      total += l.length;
    }
    // The lane runs beside the centre line: a little longer or shorter round the corners, no more.
    EXPECT_NEAR(total, m.RouteLength(loop.route), m.roadWidth * static_cast<float>(loop.route.size()))
        << loop.name;
    // Each road leg lies a quarter of the road's width left of its edge's centre line.
    for (const TrafficLeg& l : *legs) {
      if (l.length < 50.0f) continue;  // a turn across a junction
      const glm::vec3 mid = (l.from + l.to) * 0.5f;
      const glm::vec3 left(-l.direction.z, 0.0f, l.direction.x);
      bool on_road = false;
      for (size_t e = 0; e < m.edges.size() && !on_road; ++e) {
        const glm::vec3 a = m.EdgePoint(static_cast<int>(e), 0.0f),
                        dir = m.EdgeDirection(static_cast<int>(e));
        if (std::abs(std::abs(glm::dot(dir, l.direction)) - 1.0f) > 1e-3f) continue;
        const glm::vec3 centre = mid - left * (m.roadWidth * 0.25f);
        const glm::vec3 rel = centre - a;
        const float along = glm::dot(rel, dir);
        on_road = glm::length(rel - dir * along) < 1e-2f && along > 0.0f && along < m.edges[e].length;
      }
      EXPECT_TRUE(on_road) << loop.name << ": a leg at " << mid.x << ", " << mid.z
                           << " is not in a left lane";
    }
  }
}

TEST_F(CityTrafficTest, AStoppedCarStandsShortOfItsApproachsRedLightVolume) {
  const OpenMap& m = loaded.map;
  int signalled = 0;
  for (const MapTrafficLoop& loop : m.traffic) {
    const auto legs = TrafficLoopLegs(m, loop, signals);
    for (const TrafficLeg& l : *legs) {
      const TrafficSignal* s = l.signal.get();
      if (!s) continue;
      ++signalled;
      const glm::vec3 line = l.from + l.direction * l.stopLine;
      // The approach's volume: the one of its axis facing the way the leg runs.
      const GameObject* volume = nullptr;
      for (const Ref<GameObject>& v : s->volumes[static_cast<size_t>(l.axis)])
        if (glm::dot(v.get()->transform().forward(), l.direction) > 0.99f) volume = v.get();
      ASSERT_NE(volume, nullptr) << loop.name << ": no red-light volume for the leg to " << line.x << ", "
                                 << line.z;
      const float ahead = glm::dot(volume->transform().position() - line, l.direction);
      EXPECT_GE(ahead, 1.0f) << "the volume's near face (1 m before its centre) lies past the stop line";
      EXPECT_LE(ahead, m.lightVolumeOffset + 1e-3f);
    }
  }
  EXPECT_GT(signalled, 5) << "the loops run through the signalled junctions";
}

}  // namespace
}  // namespace rk::testing
