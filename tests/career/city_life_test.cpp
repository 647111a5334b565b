// City life on the open map: the signals' cycle and what their heads show, map traffic stopping at a red
// light and behind what is ahead, the toll barrier, pedestrians, and the rules that keep volumes paying once.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "career/coin_effect.h"
#include "career/map_rules.h"
#include "career/map_traffic.h"
#include "career/pedestrian.h"
#include "career/toll_barrier.h"
#include "career/traffic_signal.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "support/fresh_app_run.h"

namespace rk::testing {
namespace {

// These tests build small scenes by hand, run them in fixed 0.02 s frames and read the components'
// public fields. Seconds turns a time into a frame count, and Box makes the colliders that stand
// in for vehicles, people and volumes. Components are wired inside an Engine::BuildScope, so their
// references are set before the first frame runs. MapTrafficTest adds a two-leg road with one
// signal and one car, and its tests then steer the outcome through the signal's clock or by moving
// obstacles. The engine holds a plain pointer to the physics world, so the order of teardown
// matters.
class CityLifeTest : public ::testing::Test {
 protected:
  support::FreshAppRun fresh;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<PhysicsWorld> physics;

  void SetUp() override {
    log::set_quiet(true);
    engine = std::make_unique<Engine>();
    physics = std::make_unique<PhysicsWorld>();
    engine->AddSystem(physics.get());
  }
  // The engine must go first, because AddSystem was handed a raw pointer to the physics world.
  // Left to the destructor, members would be destroyed in reverse order of declaration, physics
  // before engine.
  void TearDown() override {
    engine.reset();
    physics.reset();
  }
  // Runs whole frames, rounded to the nearest: 12.5 s is 625 frames. The added half keeps a
  // quotient such as 14.999 from losing a frame, and a time under 0.01 s runs none.
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) engine->Frame(0.02);
  }
  // With body set, the box gets a kinematic rigidbody without gravity, so it stays where a test
  // puts it and moves only when the test sets its transform. Without it, the object is a bare
  // collider.
  GameObject* Box(const std::string& name, glm::vec3 at, glm::vec3 size, int layer, bool trigger,
                  bool body = false) {
    GameObject* o = engine->CreateObject(name);
    o->layer = layer;
    o->transform().setPosition(at);
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (body) {
      auto* rb = o->AddComponent<Rigidbody>();
      rb->isKinematic = true;
      rb->useGravity = false;
    }
    return o;
  }
};

// North-south is green from 0 to 12 s, amber to 15 and red to 17 while both axes wait. East-west
// then takes 17 to 29 green and 29 to 32 amber, and a second all-red fills the time to 34.
TEST(TrafficSignalCycle, AxesTakeTurnsWithAmberAndAnAllRedBetween) {
  TrafficSignal s;  // green 12, amber 3, all-red 2: a cycle of 34 s
  struct Case {
    float t;
    SignalLight northSouth, eastWest;
  };
  // The last two times check the wrap at both ends: 34.1 s reads as 0.1 s, and -1 s as 33 s,
  // inside the closing all-red. A plain fmod would leave -1 negative.
  const Case cases[] = {
      {0.0f, SignalLight::Green, SignalLight::Red},  {11.9f, SignalLight::Green, SignalLight::Red},
      {12.5f, SignalLight::Amber, SignalLight::Red}, {16.0f, SignalLight::Red, SignalLight::Red},
      {17.5f, SignalLight::Red, SignalLight::Green}, {30.0f, SignalLight::Red, SignalLight::Amber},
      {33.5f, SignalLight::Red, SignalLight::Red},   {34.1f, SignalLight::Green, SignalLight::Red},
      {-1.0f, SignalLight::Red, SignalLight::Red},
  };
  EXPECT_FLOAT_EQ(s.cycleSeconds(), 34.0f);
  for (const Case& c : cases) {
    EXPECT_EQ(s.LightAt(0, c.t), c.northSouth) << "t = " << c.t;
    EXPECT_EQ(s.LightAt(1, c.t), c.eastWest) << "t = " << c.t;
  }
}

TEST_F(CityLifeTest, ASignalSwitchesItsRedLightVolumesAndShowsItsStateByLampAndShape) {
  TrafficSignal* signal;
  GameObject* volumes[2];
  SignalHead* heads[2];
  {
    Engine::BuildScope scope(*engine);
    GameObject* junction = engine->CreateObject("SignalTest");
    signal = junction->AddComponent<TrafficSignal>();
    volumes[0] = engine->CreateObject("RedNS");
    volumes[1] = engine->CreateObject("RedEW");
    // Index 0 is north-south and 1 is east-west for volumes and heads alike. Each axis gets one
    // volume, and one head with three lamps counted from the top.
    for (int axis = 0; axis < 2; ++axis) {
      signal->volumes[static_cast<size_t>(axis)].emplace_back(volumes[axis]);
      GameObject* pole = engine->CreateObject("Head" + std::to_string(axis));
      heads[axis] = pole->AddComponent<SignalHead>();
      for (int i = 0; i < 3; ++i)
        heads[axis]->lamps[static_cast<size_t>(i)] =
            engine->CreateObject("Lamp")->AddComponent<MeshRenderer>();
      heads[axis]->stopBar = engine->CreateObject("Bar");
      signal->heads[static_cast<size_t>(axis)].emplace_back(heads[axis]);
    }
  }
  engine->Frame(0.02);
  EXPECT_EQ(signal->northSouth, "green");
  EXPECT_EQ(signal->eastWest, "red");
  EXPECT_FALSE(volumes[0]->activeSelf());
  EXPECT_TRUE(volumes[1]->activeSelf());
  // Stop: the top lamp, with the bar across it; go: the bottom lamp, no bar.
  EXPECT_EQ(heads[1]->litLamp, 0);
  EXPECT_TRUE(heads[1]->stopBar.get()->activeSelf());
  EXPECT_EQ(heads[0]->litLamp, 2);
  EXPECT_FALSE(heads[0]->stopBar.get()->activeSelf());
  // The same lamp position is compared on two heads in the same frame, one showing red and the
  // other green, so only the lit state can account for the difference in colour.
  const glm::vec4 lit_top = heads[1]->lamps[0].get()->color, dark_top = heads[0]->lamps[0].get()->color;
  EXPECT_GT(lit_top.r, dark_top.r + 0.5f) << "the lit lamp is brighter than the dark one";

  Seconds(12.5f);  // axis 0 amber: the middle lamp; its volume stays off (amber is no fine)
  EXPECT_EQ(signal->northSouth, "amber");
  EXPECT_EQ(heads[0]->state, "amber");
  EXPECT_EQ(heads[0]->litLamp, 1);
  EXPECT_FALSE(volumes[0]->activeSelf());
  // The checks follow with no frame between, so ForceRed itself has to update the state text, the
  // volume and the stop bar.
  signal->ForceRed(0);
  EXPECT_EQ(signal->northSouth, "red");
  EXPECT_TRUE(volumes[0]->activeSelf());
  EXPECT_TRUE(heads[0]->stopBar.get()->activeSelf());
  // This wait is long enough only because ForceRed moves the clock on to the red. From 12.52 s,
  // 2.5 s more would reach just 15.02 s, still within the all-red; from the start of the red at 15
  // s it reaches 17.5 s, where east-west is green.
  Seconds(2.5f);  // after the all-red, east-west turns green
  EXPECT_EQ(signal->eastWest, "green");
  EXPECT_FALSE(volumes[1]->activeSelf());
  EXPECT_EQ(heads[1]->litLamp, 2);
}

// A straight road north with a signal 60 m along it, and back.
class MapTrafficTest : public CityLifeTest {
 protected:
  TrafficSignal* signal = nullptr;
  MapTrafficCar* car = nullptr;

  // Lays a loop of two 100 m legs over the same line, north and back, and puts the car start_along
  // metres into it. Only the northbound leg has a signal, on axis 0 with its stop line at 60 m.
  void Build(float start_along) {
    Engine::BuildScope scope(*engine);
    signal = engine->CreateObject("Signal")->AddComponent<TrafficSignal>();
    auto legs = std::make_shared<TrafficLoopPath>();
    TrafficLeg up;
    up.from = {0, 0, 0};
    up.to = {0, 0, 100};
    up.direction = {0, 0, 1};
    up.length = 100;
    up.signal = signal;
    up.axis = 0;
    up.stopLine = 60;
    // The return leg starts as a copy, so whatever differs has to be reset: the ends are swapped,
    // the direction reversed, and the signal and stop line cleared. A signal left in place would
    // control the way back too.
    TrafficLeg down = up;
    std::swap(down.from, down.to);
    down.direction = {0, 0, -1};
    down.signal = nullptr;
    down.stopLine = -1;
    legs->push_back(up);
    legs->push_back(down);
    GameObject* o = Box("Car", {0, 0, 0}, {1.8f, 1.5f, 4.4f}, layers::kTraffic, false, true);
    // Half the height of 1.5 m lifts the box so that it stands on the road, from 0 to 1.5 m, while
    // the car's origin stays at ground level.
    o->GetComponent<BoxCollider>()->center = {0, 0.75f, 0};
    car = o->AddComponent<MapTrafficCar>();
    car->loop = legs;
    car->rayMask = layers::Mask(layers::kTraffic) | layers::Mask(layers::kPlayer);
    // The distance is measured along the loop, so the loop has to be assigned before this call.
    car->PlaceAt(start_along);
  }
  // The nose's position along z. It holds only on the northbound leg, since a car driving back has
  // its nose on the other side of its centre.
  float Front() const { return car->transform().position().z + car->halfLength; }
};

// North-south stays red for 19 s of each cycle (15 to 34 s), so the light cannot change during the
// 10 s run. The bounds put the nose within the last metre before the line, and the 3 s after the
// reset lie well inside the 12 s green.
TEST_F(MapTrafficTest, StopsAtTheStopLineWhileRedAndGoesOnGreen) {
  Build(10.0f);
  signal->ForceRed(0);
  Seconds(10.0f);
  EXPECT_TRUE(car->heldBySignal);
  EXPECT_NEAR(car->speed, 0.0f, 1e-3f);
  EXPECT_LE(Front(), 60.01f);
  EXPECT_GT(Front(), 59.0f) << "it stops at the line, not short of it";
  signal->SetTime(0.0f);  // green
  Seconds(3.0f);
  EXPECT_FALSE(car->heldBySignal);
  EXPECT_GT(Front(), 62.0f);
}

TEST_F(MapTrafficTest, AnAmberItCannotStopForIsDrivenThrough) {
  Build(52.0f);
  // The speed is set directly, since there is no room to build it up before the line. The amber
  // lasts 3 s, so the light never turns red in the second that follows, and a nose past 61 m shows
  // that the car did not brake for the line at 60 m.
  car->speed = car->cruiseSpeed;
  signal->SetTime(signal->greenSeconds + 0.1f);  // amber, with 3.8 m to the line at 9 m/s
  Seconds(1.0f);
  EXPECT_GT(Front(), 61.0f);
}

// The obstacle stands at 40 m, ahead of the stop line, and the signal's 12 s green covers the 10 s
// run, so the stop can only come from the obstacle.
TEST_F(MapTrafficTest, StopsBehindTheRickshawAndMovesOnWhenItHasGone) {
  Build(5.0f);
  signal->SetTime(0.0f);
  GameObject* rickshaw = Box("Rickshaw", {0, 0.9f, 40}, {1.3f, 0.8f, 2.4f}, layers::kPlayer, false, true);
  rickshaw->tag = "Player";
  Seconds(10.0f);
  EXPECT_TRUE(car->heldByTraffic);
  EXPECT_NEAR(car->speed, 0.0f, 1e-3f);
  // The box is 2.4 m long and centred on 40, so its rear face is at 38.8 m.
  const float rear = 40.0f - 1.2f;
  EXPECT_LE(Front(), rear - car->gap + 0.05f);
  EXPECT_GT(Front(), rear - car->gap - 1.0f);
  // Moved 30 m sideways, it leaves the lane without being destroyed. The nose passing its old rear
  // face shows that the car drove on through the cleared space.
  rickshaw->transform().setPosition({30, 0.9f, 40});
  Seconds(2.0f);
  EXPECT_FALSE(car->heldByTraffic);
  EXPECT_GT(Front(), rear);
}

TEST_F(MapTrafficTest, CrossTrafficAheadDoesNotHoldItButTrafficGoingItsWayDoes) {
  Build(5.0f);
  signal->SetTime(0.0f);
  GameObject* across = Box("Across", {0, 0.75f, 25}, {1.8f, 1.5f, 4.4f}, layers::kTraffic, false, true);
  // Turned by 90 degrees, the blocker lies across the lane at 25 m. The car has to drive past that
  // point without being held.
  across->transform().setEulerAngles({0, 90, 0});
  auto* other = across->AddComponent<MapTrafficCar>();  // no loop: it stands
  (void)other;
  Seconds(6.0f);
  EXPECT_GT(Front(), 30.0f) << "a vehicle crossing its lane is not a queue";
  // Now it faces the car's way, beyond the stop line at 60 m, so a car waiting behind it has
  // already cleared the signal. Its rear face is at 70 - 2.2 = 67.8 m, and the car must keep its
  // gap from there.
  across->transform().setPosition({0, 0.75f, 70});
  across->transform().setEulerAngles({0, 0, 0});
  Seconds(8.0f);
  EXPECT_TRUE(car->heldByTraffic);
  EXPECT_LT(Front(), 70.0f - 2.2f - car->gap + 0.05f);
}

// No vehicle takes part: the test switches the animator's state, and the barrier opens or closes
// its arm to follow it.
TEST_F(CityLifeTest, TheTollBarrierLiftsInThePlazaAndDropsWhenTheRickshawLeaves) {
  Animator* anim;
  TollBarrier* barrier;
  {
    Engine::BuildScope scope(*engine);
    GameObject* plaza = engine->CreateObject("Toll");
    anim = plaza->AddComponent<Animator>();
    anim->AddState("ToolPlazaidle", 1.0f, true);
    anim->AddState("ToolPlaza", 1.0f, true);
    barrier = plaza->AddComponent<TollBarrier>();
    barrier->arm = engine->CreateObject("Arm", &plaza->transform());
  }
  Seconds(0.5f);
  EXPECT_FALSE(barrier->open);
  EXPECT_FLOAT_EQ(barrier->angle, 0.0f);
  anim->Play("ToolPlaza");
  // Short enough to catch the arm in mid-swing. One second later the angle equals openAngle
  // exactly, so the swing must end on its limit and not run past it.
  Seconds(0.3f);
  EXPECT_TRUE(barrier->open);
  EXPECT_GT(barrier->angle, 0.0f);
  EXPECT_LT(barrier->angle, barrier->openAngle) << "the arm swings, it does not jump";
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(barrier->angle, barrier->openAngle);
  // Reads the arm's own transform as well, because the angle field alone would not show that the
  // arm turned about its local z axis.
  EXPECT_NEAR(barrier->arm.get()->transform().localEulerAngles().z, barrier->openAngle, 0.01f);
  anim->Play("ToolPlazaidle");
  Seconds(1.0f);
  EXPECT_FALSE(barrier->open);
  EXPECT_FLOAT_EQ(barrier->angle, 0.0f);
}

TEST_F(CityLifeTest, APedestrianHitByTheRickshawStopsAndIsGoneFiveSecondsLater) {
  // The career's layer rules decide which layers meet, so they are set before anything can touch.
  SetCareerLayerMatrix();
  GameObject* person;
  PathFollower* walk;
  {
    Engine::BuildScope scope(*engine);
    GameObject* path = engine->CreateObject("Walk");
    auto* spline = path->AddComponent<SplinePath>();
    spline->AddPoint({10, 0, 0});
    spline->AddPoint({10, 0, 20});
    person = Box("Pedestrian", {10, 0, 0}, {0.6f, 1.8f, 0.6f}, layers::kPedestrian, true);
    person->AddComponent<Animator>()->AddState("walking", 1.0f, true);
    walk = person->AddComponent<PathFollower>();
    walk->path = spline;
    walk->speed = 1.0f;
    person->AddComponent<pedestrian>()->spline = walk;
  }
  Seconds(1.0f);
  // A passer-by that is not the rickshaw changes nothing.
  GameObject* other = Box("Other", {10, 0.9f, 1}, {1, 1, 1}, layers::kDefault, false, true);
  Seconds(0.1f);
  auto* p = person->GetComponent<pedestrian>();
  EXPECT_FALSE(p->struck);
  // Taken away first, so that the rickshaw alone can cause the hit checked next.
  other->SetActive(false);
  GameObject* rickshaw = Box("Rickshaw", {10, 0.9f, 1.2f}, {1.3f, 0.8f, 2.4f}, layers::kPlayer, false, true);
  rickshaw->tag = "Player";
  Seconds(0.1f);
  EXPECT_TRUE(p->struck);
  EXPECT_TRUE(walk->isPaused());
  EXPECT_FLOAT_EQ(person->GetComponent<Animator>()->speed, 0.0f);
  const float z = person->transform().position().z;
  // The hit fell somewhere in the 0.1 s before, so 4.8 to 4.9 s have passed since when this ends,
  // just under five. The 0.3 s that follow take it to between 5.1 and 5.2 s.
  Seconds(4.8f);
  EXPECT_TRUE(person->activeSelf());
  EXPECT_FLOAT_EQ(person->transform().position().z, z);
  Seconds(0.3f);
  EXPECT_FALSE(person->activeSelf());
}

// Counts the enters a volume gets.
class EnterCounter : public Component {
 public:
  int enters = 0;
  // Counts entries and not the frames spent inside, so a second collider entering would show as a
  // second count.
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST_F(CityLifeTest, AMapVolumeMeetsTheRickshawsBodyOnlyNotItsSeat) {
  SetCareerLayerMatrix();
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layers::kMapVolume, layers::kSeat));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layers::kMapVolume, layers::kTraffic));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(layers::kMapVolume, layers::kDefault));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layers::kMapVolume, layers::kPlayer));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(layers::kSeat, layers::kDefault))
      << "passengers reach the seat";
  GameObject* coin = Box("Coin", {0, 1, 0}, {4, 2, 2}, layers::kMapVolume, true);
  auto* counter = coin->AddComponent<EnterCounter>();
  GameObject* rickshaw = Box("Rickshaw", {0, 1, -10}, {1.3f, 0.8f, 2.4f}, layers::kPlayer, false, true);
  // The seat spans x from -1.4 to -0.4, inside the coin's -2 to 2, so it passes through the volume
  // as well. Only the layer rule keeps it from being counted.
  GameObject* seat = Box("Seat", {-0.9f, 1, -10}, {1, 1.5f, 1.2f}, layers::kSeat, true);
  seat->transform().SetParent(&rickshaw->transform());
  // Half a metre a frame keeps the body inside the 2 m deep volume for several frames, from z = -2
  // to 2, so the single enter also shows that staying inside does not pay again.
  for (float z = -10; z <= 10; z += 0.5f) {
    rickshaw->transform().setPosition({0, 1, z});
    engine->Frame(0.02);
  }
  EXPECT_EQ(counter->enters, 1);
}

// Four of the six volumes lack the component their tag calls for. The problems come in the order
// the volumes were created, which the indexed checks rely on.
TEST_F(CityLifeTest, TheMapCheckerRejectsCoinsAndCheckpointsWithoutTheirEffect) {
  Engine::BuildScope scope(*engine);
  GameObject* root = engine->CreateObject("Places");
  const auto volume = [&](const std::string& name, const std::string& tag) {
    GameObject* o = engine->CreateObject(name, &root->transform());
    o->tag = tag;
    return o;
  };
  volume("CoinGood", "Coin")->AddComponent<coineffect>();
  volume("CoinBare", "Coin");
  volume("FuelBare", "CheckPointFuel");
  volume("RepairBare", "CheckPointRepair");
  volume("TollBare", "ToolPlaza");
  volume("TollGood", "ToolPlaza")->AddComponent<Animator>();
  const std::vector<std::string> problems = CheckMapVolumes(*root);
  // An assertion and not an expectation, because the lines below index into the list.
  ASSERT_EQ(problems.size(), 4u) << ::testing::PrintToString(problems);
  EXPECT_EQ(problems[0], "volume \"CoinBare\" (tag \"Coin\") has no coineffect: it would never switch off");
  EXPECT_NE(problems[1].find("\"FuelBare\" (tag \"CheckPointFuel\")"), std::string::npos);
  EXPECT_NE(problems[2].find("\"RepairBare\" (tag \"CheckPointRepair\")"), std::string::npos);
  EXPECT_EQ(problems[3], "volume \"TollBare\" (tag \"ToolPlaza\") has no animator");
  EXPECT_EQ(RejectFaultyVolumes(*root), 4);
  GameObject* bare =
      root->transform().Find("CoinBare") ? &root->transform().Find("CoinBare")->gameObject() : nullptr;
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->tag, "Untagged") << "a rejected coin pays nothing even when a level switches it on";
  EXPECT_FALSE(bare->activeSelf());
  // The second check finds nothing because the rejected volumes lost their tags, not because they
  // were given the components they lacked.
  EXPECT_TRUE(CheckMapVolumes(*root).empty());
}

}  // namespace
}  // namespace rk::testing
