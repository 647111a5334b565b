// The next traffic light on the minimap: which junction it marks along the active guidance, the state it
// shows through the light's cycle, and the switch to the next junction once one is passed.
#include "career/next_signal_marker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "career/route_guidance.h"
#include "career/traffic_signal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"

namespace rk::testing {
namespace {

class NextSignalTest : public ::testing::Test {
 protected:
  // An L-shaped route: north along z to junction "SignalA" at (0, 40), then east along x through junction
  // "SignalB" at (60, 40) and the light of one road "SignalLightRoad" at x = 80. Each junction has a stop
  // line 6 m out on each of its four roads, facing into it; "SignalC" stands 20 m off the route.
  void SetUp() override {
    log::set_quiet(true);
    Time::Reset();
    engine = std::make_unique<Engine>();
    player = engine->CreateObject("Rickshaw");
    guide = engine->CreateObject("Guide");
    GameObject* points = engine->CreateObject("GuidePoints", &guide->transform());
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 40), glm::vec3(0, 0, 40), glm::vec3(100, 0, 40)})
      engine->CreateObject("Point", &points->transform())->transform().setPosition(p);
    nav = guide->AddComponent<MinimapNavigation>();
    nav->PointParrent = points;
    nav->Player = player;
    nav->offsetDistance = 8.0f;
    nav->GetAllPoints();
    a = Junction("SignalA", {0, 0, 40});
    b = Junction("SignalB", {60, 0, 40});
    Junction("SignalC", {-20, 0, 10});
    road = Signal("SignalLightRoad");
    // Its one line faces the way the road was drawn, against the route: it holds both ways.
    StopLine(road, 0, {80, 0, 40}, {-1, 0, 0});

    GameObject* holder = engine->CreateObject("NextSignal");
    marker = holder->AddComponent<NextSignalMarker>();
    marker->guides.emplace_back(nav);
    for (TrafficSignal* s : signals) marker->signals.emplace_back(s);
    marker->reach = 4.0f;
    head_object = engine->CreateObject("NextSignalLamps", &holder->transform());
    head = head_object->AddComponent<SignalHead>();
    head->stopBar = engine->CreateObject("StopBar", &head_object->transform());
    marker->head = head;
  }
  void TearDown() override { engine.reset(); }

  TrafficSignal* Signal(const std::string& name) {
    auto* s =
        engine->CreateObject(name)->AddComponent<TrafficSignal>();  // 12 s green, 3 s amber, 2 s all-red
    signals.push_back(s);
    return s;
  }
  void StopLine(TrafficSignal* s, int axis, glm::vec3 at, glm::vec3 facing) {
    GameObject* v = engine->CreateObject("RedLight", &s->transform());
    v->transform().setPosition(at);
    v->transform().setRotation(glm::angleAxis(std::atan2(facing.x, facing.z), glm::vec3(0, 1, 0)));
    s->volumes[static_cast<size_t>(axis)].emplace_back(v);
  }
  TrafficSignal* Junction(const std::string& name, glm::vec3 centre) {
    TrafficSignal* s = Signal(name);
    for (glm::vec3 dir : {glm::vec3(0, 0, 1), glm::vec3(0, 0, -1), glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0)})
      StopLine(s, dir.z != 0.0f ? 0 : 1, centre - dir * 6.0f, dir);
    return s;
  }
  void DriveTo(glm::vec3 at) {
    player->transform().setPosition(at);
    engine->Frame(1.0 / 60.0);
  }
  std::string Shown(std::string_view field) {
    const MemberResult r = Registry::Get(marker, *Registry::Find("NextSignalMarker"), field);
    return r.ok ? std::get<std::string>(r.value) : "no field " + std::string(field);
  }

  std::unique_ptr<Engine> engine;
  GameObject *player = nullptr, *guide = nullptr, *head_object = nullptr;
  MinimapNavigation* nav = nullptr;
  std::vector<TrafficSignal*> signals;
  TrafficSignal *a = nullptr, *b = nullptr, *road = nullptr;
  NextSignalMarker* marker = nullptr;
  SignalHead* head = nullptr;
};

TEST_F(NextSignalTest, TheMarkerShowsTheNextLightThroughItsCycleInAllThreeWays) {
  struct Case {
    float time;  // s into SignalA's cycle
    const char* state;
    int lamp;
    bool bar;
  };
  // The route comes into SignalA along z, so the marker shows axis 0: green, amber, then red.
  for (const Case& c :
       {Case{1.0f, "green", 2, false}, Case{13.0f, "amber", 1, false}, Case{20.0f, "red", 0, true},
        Case{33.0f, "red", 0, true}, Case{1.0f, "green", 2, false}}) {
    SCOPED_TRACE(c.time);
    a->SetTime(c.time);
    DriveTo({0, 0, 10});
    EXPECT_EQ(marker->signal, "SignalA");
    EXPECT_EQ(marker->axis, 0);
    EXPECT_NEAR(marker->distance, 24.0f, 1e-3f) << "to the stop line south of the junction";
    EXPECT_EQ(marker->state, c.state);
    EXPECT_EQ(marker->state, a->northSouth) << "what the light itself shows on the route's axis";
    EXPECT_TRUE(head_object->activeSelf());
    EXPECT_EQ(head->litLamp, c.lamp);
    EXPECT_EQ(head->stopBar->activeSelf(), c.bar);
    EXPECT_EQ(head_object->transform().position(), glm::vec3(0, marker->height, 34));
  }
  EXPECT_EQ(Shown("signal"), "SignalA");
  EXPECT_EQ(Shown("state"), "green");
}

TEST_F(NextSignalTest, PassingALightMovesTheMarkerToTheNextOneOnTheRoute) {
  a->ForceRed(0);     // SignalA red for the roads along z
  b->SetTime(20.0f);  // SignalB green for the roads along x
  road->SetTime(13.0f);
  DriveTo({0, 0, 30});
  EXPECT_EQ(marker->signal, "SignalA");
  EXPECT_EQ(marker->state, "red");
  EXPECT_EQ(head->litLamp, 0);
  EXPECT_TRUE(head->stopBar->activeSelf());
  // Past SignalA's stop line, before the corner: the line of the road the route turns into faces the
  // other way, so the next light is SignalB's.
  DriveTo({0, 0, 36});
  EXPECT_EQ(marker->signal, "SignalB");
  EXPECT_EQ(marker->axis, 1) << "the route comes into SignalB along x";
  EXPECT_EQ(marker->state, "green");
  EXPECT_EQ(marker->state, b->eastWest);
  EXPECT_NEAR(marker->distance, 4.0f + 54.0f, 1e-3f);
  EXPECT_EQ(head->litLamp, 2);
  EXPECT_FALSE(head->stopBar->activeSelf());
  EXPECT_EQ(head_object->transform().position(), glm::vec3(54, marker->height, 40));
  DriveTo({3, 0, 40});
  DriveTo({5, 0, 40});
  EXPECT_EQ(marker->signal, "SignalB");
  EXPECT_NEAR(marker->distance, 49.0f, 1e-3f);

  DriveTo({56, 0, 40});
  EXPECT_EQ(marker->signal, "SignalLightRoad") << "a light of one road holds the route either way";
  EXPECT_EQ(marker->state, "amber");
  EXPECT_EQ(head->litLamp, 1);

  DriveTo({82, 0, 40});  // past the last light on the route
  EXPECT_EQ(marker->signal, "");
  EXPECT_EQ(marker->state, "");
  EXPECT_EQ(marker->axis, -1);
  EXPECT_FALSE(head_object->activeSelf());
}

TEST_F(NextSignalTest, NoActiveGuidanceHidesTheMarker) {
  DriveTo({0, 0, 10});
  ASSERT_EQ(marker->signal, "SignalA");
  guide->SetActive(false);
  DriveTo({0, 0, 12});
  EXPECT_EQ(marker->signal, "");
  EXPECT_FALSE(head_object->activeSelf());
  guide->SetActive(true);
  DriveTo({0, 0, 14});
  EXPECT_EQ(marker->signal, "SignalA");
  EXPECT_TRUE(head_object->activeSelf());
}

}  // namespace
}  // namespace rk::testing
