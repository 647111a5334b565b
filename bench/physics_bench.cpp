// Physics cost of one lane-runner frame: 200 traffic boxes moved every frame, 20 trigger pickups moving with
// the road, 150 look-ahead rays of 15 m from the traffic, one physics step of 0.02 s with its trigger events.
//
//   Engine/*       the whole engine frame: components move their objects and cast in Update, then the step
//   World/*        the same work calling the physics world directly (moves, rays, FixedStep)
//   Bullet/*       the same work with Bullet alone (bullet_reference_scene.h): the floor for the overhead
//   */NoRays       moves and the step only, to see the step's overhead apart from the ray casts
//
// kinematic = the boxes carry kinematic rigid bodies; plain = collider only; pooled = a box that reaches the
// end of the road is deactivated and activated again, as the traffic pool does. Counters per frame: heap
// allocations (operator new), Bullet's own allocations, trigger events, ray hits. After the runs, the ratios
// of our medians to Bullet's are printed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "platform/physics/bullet_reference_scene.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using namespace rk;

// ----- The workload: positions as a function of the frame number -----

constexpr int kBoxes = 200;
constexpr int kTriggers = 20;
constexpr int kRays = 150;
constexpr float kRayLength = 15.0f;
constexpr float kDt = 0.02f;
constexpr int kTrafficLayer = 8;
constexpr int kPickupLayer = 9;
constexpr int kWarmupFrames = 1500;  // long enough for Bullet's pair tables to reach their peak
const glm::vec3 kBoxSize(3.0f, 1.5f, 1.8f);
const glm::vec3 kPickupSize(1.2f, 1.2f, 1.2f);

// The road from x = -150 (spawn) to x = 15 (behind the player), five lanes 2.68 apart.
float Wrap(float x) { return -150.0f + std::fmod(x + 150.0f, 165.0f); }

glm::vec3 BoxAt(int i, long frame) {
  const int lane = i % 5;
  const float speed = 4.0f + static_cast<float>(i % 7);
  const float x0 = -150.0f + static_cast<float>(i / 5) * 4.125f + static_cast<float>(lane) * 0.7f;
  return {Wrap(x0 + speed * kDt * static_cast<float>(frame)), 0.75f,
          (static_cast<float>(lane) - 2.0f) * 2.68f};
}

glm::vec3 PickupAt(int j, long frame) {
  const int lane = j % 5;
  const float x0 = -140.0f + static_cast<float>(j) * 8.0f;
  return {Wrap(x0 + 7.0f * kDt * static_cast<float>(frame)), 0.6f, (static_cast<float>(lane) - 2.0f) * 2.68f};
}

// From just in front of the box (it drives towards -x), raised 0.5 m.
glm::vec3 RayOrigin(const glm::vec3& box) { return box + glm::vec3(-kBoxSize.x * 0.5f - 0.01f, 0.5f, 0.0f); }
const glm::vec3 kAhead(-1.0f, 0.0f, 0.0f);

// ----- Our side -----

long g_frame = 0;
long g_events = 0;
long g_hits = 0;
bool g_pooled = false;  // a box that wraps round goes back to its pool and comes out again

class Traffic : public Component {
 public:
  int index = 0;
  void Update() override {
    const glm::vec3 p = BoxAt(index, g_frame);
    const bool wrapped = p.x < transform().position().x;
    if (g_pooled && wrapped) gameObject().SetActive(false);
    transform().setPosition(p);
    if (g_pooled && wrapped) gameObject().SetActive(true);
    if (index < kRays && Physics::Raycast(RayOrigin(p), kAhead, kRayLength, 1 << kTrafficLayer, hit_))
      ++g_hits;
  }

 private:
  RaycastHit hit_;
};

class Pickup : public Component {
 public:
  int index = 0;
  void Update() override { transform().setPosition(PickupAt(index, g_frame)); }
  void OnTriggerEnter(Collider&) override { ++g_events; }
  void OnTriggerExit(Collider&) override { ++g_events; }
};

struct OurScene {
  Engine engine;
  PhysicsWorld world;
  std::vector<GameObject*> boxes, pickups;

  OurScene(Broadphase broadphase, bool kinematic) : world(PhysicsOptions{broadphase}) {
    engine.AddSystem(&world);
    Engine::BuildScope scope(engine);
    for (int i = 0; i < kBoxes; ++i) {
      GameObject* o = engine.CreateObject("traffic");
      o->layer = kTrafficLayer;
      o->transform().setPosition(BoxAt(i, 0));
      o->AddComponent<BoxCollider>()->size = kBoxSize;
      if (kinematic) o->AddComponent<Rigidbody>()->isKinematic = true;
      o->AddComponent<Traffic>()->index = i;
      boxes.push_back(o);
    }
    for (int j = 0; j < kTriggers; ++j) {
      GameObject* o = engine.CreateObject("pickup");
      o->layer = kPickupLayer;
      o->transform().setPosition(PickupAt(j, 0));
      auto* c = o->AddComponent<BoxCollider>();
      c->size = kPickupSize;
      c->isTrigger = true;
      o->AddComponent<Pickup>()->index = j;
      pickups.push_back(o);
    }
  }

  // The same frame without the engine: moves and rays, then the step.
  void WorldFrame(int rays = kRays) {
    for (int i = 0; i < kBoxes; ++i)
      boxes[static_cast<size_t>(i)]->transform().setPosition(BoxAt(i, g_frame));
    for (int j = 0; j < kTriggers; ++j)
      pickups[static_cast<size_t>(j)]->transform().setPosition(PickupAt(j, g_frame));
    RaycastHit hit;
    for (int i = 0; i < rays; ++i)
      if (Physics::Raycast(RayOrigin(BoxAt(i, g_frame)), kAhead, kRayLength, 1 << kTrafficLayer, hit))
        ++g_hits;
    world.FixedStep(kDt);
  }
};

struct Counters {
  uint64_t allocs, bullet_allocs;
  long events, hits;
  static Counters Now() { return {bench::allocation_count(), BulletAllocations(), g_events, g_hits}; }
};

void Report(benchmark::State& state, const Counters& start) {
  const Counters end = Counters::Now();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(end.allocs - start.allocs) / frames;
  state.counters["bt_allocs/frame"] = static_cast<double>(end.bullet_allocs - start.bullet_allocs) / frames;
  state.counters["events/frame"] = static_cast<double>(end.events - start.events) / frames;
  state.counters["hits/frame"] = static_cast<double>(end.hits - start.hits) / frames;
}

void EngineFrames(benchmark::State& state, Broadphase broadphase, bool kinematic, bool pooled = false) {
  g_pooled = pooled;
  OurScene scene(broadphase, kinematic);
  for (g_frame = 0; g_frame < kWarmupFrames; ++g_frame) scene.engine.Frame(kDt);
  const Counters start = Counters::Now();
  for (auto _ : state) {
    scene.engine.Frame(kDt);
    ++g_frame;
  }
  Report(state, start);
}

void WorldFrames(benchmark::State& state, Broadphase broadphase, bool kinematic, int rays = kRays) {
  OurScene scene(broadphase, kinematic);
  for (g_frame = 0; g_frame < kWarmupFrames; ++g_frame) scene.WorldFrame(rays);
  const Counters start = Counters::Now();
  for (auto _ : state) {
    scene.WorldFrame(rays);
    ++g_frame;
  }
  Report(state, start);
}

// ----- Bullet alone -----

void BulletFrames(benchmark::State& state, Broadphase broadphase, int rays = kRays) {
  std::vector<glm::vec3> sizes(kBoxes, kBoxSize);
  sizes.resize(kBoxes + kTriggers, kPickupSize);
  std::vector<bool> triggers(kBoxes, false);
  triggers.resize(kBoxes + kTriggers, true);
  PhysicsOptions options;
  options.broadphase = broadphase;
  BulletReferenceScene scene(options, sizes, triggers);
  auto frame = [&] {
    for (int i = 0; i < kBoxes; ++i) scene.SetPosition(i, BoxAt(i, g_frame));
    for (int j = 0; j < kTriggers; ++j) scene.SetPosition(kBoxes + j, PickupAt(j, g_frame));
    g_events += scene.Collide();
    for (int i = 0; i < rays; ++i)
      if (scene.Raycast(RayOrigin(BoxAt(i, g_frame)), kAhead, kRayLength) >= 0) ++g_hits;
  };
  for (g_frame = 0; g_frame < kWarmupFrames; ++g_frame) frame();
  const Counters start = Counters::Now();
  for (auto _ : state) {
    frame();
    ++g_frame;
  }
  Report(state, start);
}

void BM_Engine_Kinematic(benchmark::State& s) { EngineFrames(s, Broadphase::AxisSweep, true); }
void BM_Engine_Plain(benchmark::State& s) { EngineFrames(s, Broadphase::AxisSweep, false); }
void BM_Engine_Kinematic_Pooled(benchmark::State& s) { EngineFrames(s, Broadphase::AxisSweep, true, true); }
void BM_World_Kinematic(benchmark::State& s) { WorldFrames(s, Broadphase::AxisSweep, true); }
void BM_World_Plain(benchmark::State& s) { WorldFrames(s, Broadphase::AxisSweep, false); }
void BM_World_Kinematic_Dbvt(benchmark::State& s) { WorldFrames(s, Broadphase::Dbvt, true); }
void BM_Bullet(benchmark::State& s) { BulletFrames(s, Broadphase::AxisSweep); }
void BM_Bullet_Dbvt(benchmark::State& s) { BulletFrames(s, Broadphase::Dbvt); }
void BM_World_Kinematic_NoRays(benchmark::State& s) { WorldFrames(s, Broadphase::AxisSweep, true, 0); }
void BM_Bullet_NoRays(benchmark::State& s) { BulletFrames(s, Broadphase::AxisSweep, 0); }

constexpr int kRepetitions = 9;
BENCHMARK(BM_Engine_Kinematic)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Engine_Plain)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Engine_Kinematic_Pooled)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Kinematic)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Plain)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Kinematic_Dbvt)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bullet)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bullet_Dbvt)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Kinematic_NoRays)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bullet_NoRays)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// Prints as usual, and keeps the medians for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> medians;  // µs per frame
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.aggregate_name == "median") medians[r.run_name.function_name] = r.GetAdjustedRealTime() / 1000.0;
  }
};

}  // namespace

int main(int argc, char** argv) {
  CountBulletAllocations();
  rk::log::set_quiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto& m = reporter.medians;
  auto ratio = [&](const char* ours, const char* base) {
    const auto a = m.find(ours), b = m.find(base);
    if (a != m.end() && b != m.end())
      std::printf("%-26s %8.1f us / %-16s %8.1f us = %.2fx\n", ours, a->second, base, b->second,
                  a->second / b->second);
  };
  std::printf("\nMedians, ours against Bullet alone:\n");
  ratio("BM_Engine_Kinematic", "BM_Bullet");
  ratio("BM_Engine_Plain", "BM_Bullet");
  ratio("BM_Engine_Kinematic_Pooled", "BM_Bullet");
  ratio("BM_World_Kinematic", "BM_Bullet");
  ratio("BM_World_Plain", "BM_Bullet");
  ratio("BM_World_Kinematic_Dbvt", "BM_Bullet_Dbvt");
  ratio("BM_World_Kinematic_NoRays", "BM_Bullet_NoRays");
  benchmark::Shutdown();
  return 0;
}
