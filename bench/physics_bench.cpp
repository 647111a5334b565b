// Physics cost of one lane-runner frame: 200 traffic boxes moved every frame, 20 trigger pickups moving with
// the road, 150 look-ahead rays of 15 m from the traffic, one physics step of 0.02 s with its trigger events.
//
//   Engine/*       the whole engine frame: components move their objects and cast in Update, then the step
//   World/*        the same work calling the physics world directly (moves, rays, FixedStep)
//   Bullet/*       the same work with Bullet alone (bullet_reference_scene.h): the same broadphase, rays that
//                  walk its traversal with the same exact slab test per candidate; the floor for the overhead
//   */NoRays       moves and the step only, to see the step's overhead apart from the ray casts
//   */TightTree    our world with the ray tree's leaves as tight as Bullet's default (no lead ahead of moving
//                  shapes): the overhead of our layer alone, without its broadphase tuning
//
// kinematic = the boxes carry kinematic rigid bodies; plain = collider only; pooled = a box that reaches the
// end of the road is deactivated and activated again, as the traffic pool does. Counters per frame: heap
// allocations (operator new), Bullet's own allocations, trigger events, ray hits.
//
// After the Google Benchmark runs, the yardstick: each pair of scenes (ours and Bullet alone, built side by
// side in this process) is stepped in alternating blocks of frames, so that noise from other work on the
// machine falls on both; the ratio of our time to Bullet's is taken per block and the median, with the
// spread of the middle half, is printed. The two sides must agree on ray hits and trigger events, frame for
// frame; a disagreement is printed and the program exits 1. Goal: World/Kinematic against Bullet at
// most 1.3x, with rays and without.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "interleaved.h"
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

// Read by our scene's components; the scene sets the frame before each frame it runs.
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

enum class Drive { Engine, World };

struct OurScene {
  Engine engine;
  PhysicsWorld world;
  std::vector<GameObject*> boxes, pickups;
  Drive drive;
  int rays;
  long frame = 0;

  static PhysicsOptions Options(Broadphase broadphase, bool lead) {
    PhysicsOptions o;
    o.broadphase = broadphase;
    if (!lead) o.rayTreeLead = 0.0f;
    return o;
  }

  OurScene(Broadphase broadphase, bool kinematic, Drive d, int ray_count = kRays, bool lead = true)
      : world(Options(broadphase, lead)), drive(d), rays(ray_count) {
    engine.AddSystem(&world);
    Engine::BuildScope scope(engine);
    for (int i = 0; i < kBoxes; ++i) {
      GameObject* o = engine.CreateObject("traffic");
      o->layer = kTrafficLayer;
      o->transform().setPosition(BoxAt(i, 0));
      o->AddComponent<BoxCollider>()->size = kBoxSize;
      if (kinematic) o->AddComponent<Rigidbody>()->isKinematic = true;
      // Driven by the engine, the components move the boxes and cast; driven directly, this scene does.
      if (drive == Drive::Engine) o->AddComponent<Traffic>()->index = i;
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

  void Frame() {
    g_frame = frame++;
    if (drive == Drive::Engine) {
      engine.Frame(kDt);
      return;
    }
    // The same frame without the engine: moves and rays, then the step. The pickups' Update is not run
    // here; they are moved with the boxes.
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
  long events() const { return g_events; }
  long hits() const { return g_hits; }
};

// ----- Bullet alone -----

// Shapes enter Bullet in the order ours do: a collider without a body at once, a body at the first step; so
// with kinematic bodies the pickups come first. (The order decides which side of a pair Bullet's narrow
// phase starts from, and so which frame a contact at a distance of about 0 counts as begun.)
struct BulletScene {
  BulletReferenceScene scene;
  int rays;
  int first_box, first_pickup;
  long frame = 0;
  long event_count = 0, hit_count = 0;

  static PhysicsOptions Options(Broadphase b) {
    PhysicsOptions o;
    o.broadphase = b;
    return o;
  }
  static std::vector<glm::vec3> Sizes(bool pickups_first) {
    std::vector<glm::vec3> sizes;
    for (int k = 0; k < 2; ++k)
      sizes.resize(sizes.size() + (pickups_first == (k == 0) ? kTriggers : kBoxes),
                   pickups_first == (k == 0) ? kPickupSize : kBoxSize);
    return sizes;
  }
  static std::vector<bool> Triggers(bool pickups_first) {
    std::vector<bool> triggers;
    for (int k = 0; k < 2; ++k)
      triggers.resize(triggers.size() + (pickups_first == (k == 0) ? kTriggers : kBoxes),
                      pickups_first == (k == 0));
    return triggers;
  }

  BulletScene(Broadphase broadphase, bool kinematic, int ray_count = kRays)
      : scene(Options(broadphase), Sizes(kinematic), Triggers(kinematic)),
        rays(ray_count),
        first_box(kinematic ? kTriggers : 0),
        first_pickup(kinematic ? 0 : kBoxes) {}

  void Frame() {
    const long f = frame++;
    for (int i = 0; i < kBoxes; ++i) scene.SetPosition(first_box + i, BoxAt(i, f));
    for (int j = 0; j < kTriggers; ++j) scene.SetPosition(first_pickup + j, PickupAt(j, f));
    event_count += scene.Collide();
    for (int i = 0; i < rays; ++i)
      if (scene.Raycast(RayOrigin(BoxAt(i, f)), kAhead, kRayLength) >= 0) ++hit_count;
  }
  long events() const { return event_count; }
  long hits() const { return hit_count; }
};

// ----- Google Benchmark: absolute figures and counters -----

struct Counters {
  uint64_t allocs, bullet_allocs;
  long events, hits;
};

template <class Scene>
void Run(benchmark::State& state, Scene& scene) {
  for (int i = 0; i < kWarmupFrames; ++i) scene.Frame();
  const Counters start{bench::allocation_count(), BulletAllocations(), scene.events(), scene.hits()};
  for (auto _ : state) scene.Frame();
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocs/frame"] = static_cast<double>(bench::allocation_count() - start.allocs) / frames;
  state.counters["bt_allocs/frame"] = static_cast<double>(BulletAllocations() - start.bullet_allocs) / frames;
  state.counters["events/frame"] = static_cast<double>(scene.events() - start.events) / frames;
  state.counters["hits/frame"] = static_cast<double>(scene.hits() - start.hits) / frames;
}

void Ours(benchmark::State& state, Broadphase broadphase, bool kinematic, Drive drive, int rays = kRays,
          bool pooled = false) {
  g_pooled = pooled;
  OurScene scene(broadphase, kinematic, drive, rays);
  Run(state, scene);
  g_pooled = false;
}

void Alone(benchmark::State& state, Broadphase broadphase, int rays = kRays) {
  BulletScene scene(broadphase, true, rays);
  Run(state, scene);
}

constexpr Broadphase kSap = Broadphase::AxisSweep;
void BM_Engine_Kinematic(benchmark::State& s) { Ours(s, kSap, true, Drive::Engine); }
void BM_Engine_Plain(benchmark::State& s) { Ours(s, kSap, false, Drive::Engine); }
void BM_Engine_Kinematic_Pooled(benchmark::State& s) { Ours(s, kSap, true, Drive::Engine, kRays, true); }
void BM_World_Kinematic(benchmark::State& s) { Ours(s, kSap, true, Drive::World); }
void BM_World_Plain(benchmark::State& s) { Ours(s, kSap, false, Drive::World); }
void BM_World_Kinematic_Dbvt(benchmark::State& s) { Ours(s, Broadphase::Dbvt, true, Drive::World); }
void BM_World_Kinematic_NoRays(benchmark::State& s) { Ours(s, kSap, true, Drive::World, 0); }
void BM_Bullet(benchmark::State& s) { Alone(s, kSap); }
void BM_Bullet_Dbvt(benchmark::State& s) { Alone(s, Broadphase::Dbvt); }
void BM_Bullet_NoRays(benchmark::State& s) { Alone(s, kSap, 0); }

constexpr int kRepetitions = 3;
BENCHMARK(BM_Engine_Kinematic)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Engine_Plain)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Engine_Kinematic_Pooled)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Kinematic)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Plain)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Kinematic_Dbvt)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_World_Kinematic_NoRays)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bullet)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bullet_Dbvt)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_Bullet_NoRays)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// ----- The yardstick: ours against Bullet alone, interleaved -----

constexpr int kBlockFrames = 25;
constexpr int kBlocks = 160;
constexpr double kGoal = 1.3;

// Steps both scenes in alternating blocks (which goes first alternates too); returns false when they
// disagree on ray hits or trigger events.
bool Compare(const char* name, OurScene& ours, BulletScene& base, bool goal, bool same_work) {
  for (int i = 0; i < kWarmupFrames; ++i) {
    ours.Frame();
    base.Frame();
  }
  bool agree = true;
  long diverged_at = -1;
  const bench::InterleavedTimes times = bench::TimeInterleaved(
      kBlocks, kBlockFrames, [&] { ours.Frame(); }, [&] { base.Frame(); },
      [&] {
        if (same_work && agree && (ours.hits() != base.hits() || ours.events() != base.events())) {
          agree = false;
          diverged_at = ours.frame;
        }
      });
  const long frames = static_cast<long>(kBlocks) * kBlockFrames + kWarmupFrames;
  bench::PrintRatio(name, 34, times, goal, kGoal);
  std::printf("%-34s hits/frame %.2f / %.2f, trigger events/frame %.3f / %.3f%s\n", "",
              static_cast<double>(ours.hits()) / static_cast<double>(frames),
              static_cast<double>(base.hits()) / static_cast<double>(frames),
              static_cast<double>(ours.events()) / static_cast<double>(frames),
              static_cast<double>(base.events()) / static_cast<double>(frames),
              !same_work ? "  (each box casts before the next moves)"
              : agree    ? ""
                         : "  DISAGREE");
  if (!agree) std::printf("%-34s the two sides disagree from frame %ld\n", "", diverged_at);
  return agree;
}

struct Comparison {
  const char* name;
  Broadphase broadphase;
  bool kinematic;
  Drive drive;
  int rays;
  bool pooled;
  bool goal;  // the goal applies to the world's own overhead; the engine frame also runs the components
  // The engine frame casts each box's ray right after moving it, before the next box moves, and pooling
  // ends and begins pairs: its hits and events are not Bullet's frame for frame.
  bool same_work;
  bool lead = true;  // false: the ray tree's leaves as tight as Bullet's own (PhysicsOptions::rayTreeLead 0)
};

bool Yardstick() {
  const Comparison comparisons[] = {
      {"World/Kinematic", kSap, true, Drive::World, kRays, false, true, true},
      {"World/Kinematic/NoRays", kSap, true, Drive::World, 0, false, true, true},
      {"World/Kinematic/TightTree", kSap, true, Drive::World, kRays, false, false, true, false},
      {"World/Kinematic/NoRays/TightTree", kSap, true, Drive::World, 0, false, false, true, false},
      {"World/Plain", kSap, false, Drive::World, kRays, false, false, true},
      {"World/Kinematic/Dbvt", Broadphase::Dbvt, true, Drive::World, kRays, false, false, true},
      {"Engine/Kinematic", kSap, true, Drive::Engine, kRays, false, false, false},
      {"Engine/Kinematic/Pooled", kSap, true, Drive::Engine, kRays, true, false, false},
  };
  std::printf(
      "\nOurs against Bullet alone, interleaved in blocks of %d frames (median of %d block ratios):\n",
      kBlockFrames, kBlocks);
  bool all_agree = true;
  for (const Comparison& c : comparisons) {
    g_events = g_hits = 0;
    g_pooled = c.pooled;
    OurScene ours(c.broadphase, c.kinematic, c.drive, c.rays, c.lead);
    BulletScene base(c.broadphase, c.kinematic, c.rays);
    all_agree &= Compare(c.name, ours, base, c.goal, c.same_work);
    g_pooled = false;
  }
  return all_agree;
}

}  // namespace

int main(int argc, char** argv) {
  CountBulletAllocations();
  rk::log::set_quiet(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return Yardstick() ? 0 : 1;
}
