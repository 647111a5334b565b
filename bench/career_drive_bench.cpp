// Driving the career on the open map (scene 2), headless:
// - one frame of level 2 with the autopilot at the controls (the career's rules, the vehicle, the map's
//   traffic, signals and pedestrians, the trigger volumes), median and 99th percentile; goal median <= 300 us
//   on one core;
// (Building scene 2 and the frame at the busiest junction are measured in career_bench.cpp.)
// - level 1 played by the autopilot from its intro to the completion, in wall time; goal <= 1 s;
// - heap allocations per frame over a whole second play of level 2 (events included: stops, the breakdown,
//   checkpoints), operator new and Bullet's own; the driving frames between events allocate nothing
//   (tests/career/driving_alloc_test.cpp).
// After the Google Benchmark runs, the vehicle's yardstick: the rickshaw on the map's statics stepped by our
// physics world (Vehicle::FixedUpdate then PhysicsWorld::FixedStep; and as a whole engine frame) against the
// same vehicle and statics stepped by Bullet alone (platform/vehicle/bullet_vehicle_reference.h), in
// alternating blocks of frames; the median ratio of the block times, with the spread of the middle half, is
// printed. Goal: at most 1.3x.
// `career_drive_bench --profile=ours|bullet [--steps=N]` runs one side of the yardstick alone, for
// `perf record -g`: what our world adds shows as the difference of the two profiles.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "alloc_counter.h"
#include "app/autopilot_career.h"
#include "career/gameplay_manager.h"
#include "career/open_map.h"
#include "interleaved.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/bullet_alloc_counter.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/bullet_vehicle_reference.h"
#include "platform/vehicle/vehicle.h"
#include "scenes/career_scene_world.h"
#include "support/game_harness.h"

namespace {

using namespace rk;

constexpr double kDt = 1.0 / 60.0;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A headless game on a data directory of its own, offline, with the career autopilot attached; a level is
// loaded with `Play`.
class CareerGame {
 public:
  CareerGame() : game_(Options(), {}) { game_.app().AddFrameListener(&pilot_); }
  void Play(int level) {
    ProgressStore& store = game_.app().store();
    store.SetString("Mode", "Career");
    store.SetInt("LevelSelect", level);
    store.SetInt("Rate_Stars", 5);
    SceneManager::LoadScene(2);
    Frames(1);
  }
  void Frames(int n) { game_.Frames(static_cast<uint64_t>(n)); }
  static bool Ended() { return GameplayManger::Instance && GameplayManger::Instance->levelEnded; }

 private:
  static HostOptions Options() {
    HostOptions o = support::HeadlessOptions("", "");
    o.online = false;
    o.dt = kDt;
    o.seed = 3;
    return o;
  }
  CareerAutopilot pilot_;
  support::GameHarness game_;
};

void BM_CareerFrame(benchmark::State& state) {
  CareerGame game;
  game.Play(2);
  game.Frames(60);
  std::vector<double> us;
  us.reserve(1 << 16);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    game.Frames(1);
    us.push_back(Since(t0) * 1e6);
  }
  state.counters["median_us"] = bench::Quantile(us, 0.5);
  state.counters["p99_us"] = bench::Quantile(us, 0.99);
}
// 50 s of level 2: the straight, the pick-up, the boarding, the turn at the temple, the breakdown.
BENCHMARK(BM_CareerFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_CareerLevel1ByAutopilot(benchmark::State& state) {
  double game_seconds = 0.0, wall = 0.0;
  for (auto _ : state) {
    CareerGame game;
    const auto t0 = std::chrono::steady_clock::now();
    game.Play(1);
    int frames = 0;
    while (!CareerGame::Ended() && frames < 60 * 300) {
      game.Frames(1);
      ++frames;
    }
    wall = Since(t0);
    game_seconds = frames * kDt;
    state.counters["completed"] = CareerGame::Ended() ? 1 : 0;
  }
  state.counters["game_s"] = game_seconds;
  state.counters["wall_ms"] = wall * 1e3;
}
BENCHMARK(BM_CareerLevel1ByAutopilot)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_CareerAllocationsPerFrame(benchmark::State& state) {
  CareerGame game;
  game.Play(2);
  while (!CareerGame::Ended()) game.Frames(1);  // a first play warms the pools and lists up
  game.Play(2);
  const uint64_t before = bench::allocation_count(), bullet_before = BulletAllocations();
  uint64_t frames = 0;
  for (auto _ : state) {
    game.Frames(1);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::allocation_count() - before) / static_cast<double>(frames);
  state.counters["bt_allocs_per_frame"] =
      static_cast<double>(BulletAllocations() - bullet_before) / static_cast<double>(frames);
}
BENCHMARK(BM_CareerAllocationsPerFrame)->Iterations(3000);

// ----- The vehicle's yardstick -----

constexpr float kStep = 0.02f;
constexpr int kWarmupSteps = 200;
constexpr int kBlockSteps = 25;
constexpr int kBlocks = 120;
constexpr double kGoal = 1.3;
const glm::vec3 kChassis{1.3f, 0.8f, 2.4f};  // as the career's rickshaw
constexpr float kMass = 400.0f;
constexpr float kAngularDrag = 0.5f;
const glm::vec3 kStart{-2.0f, 0.9f, 12.0f};  // level 1's spawn, facing north

// The inputs at step `n`: 5 s of gas in bursts up the road, 7 s of braking and reversing back down it, a
// gentle weave all the while; the rickshaw stays on the road north of its spawn.
float ThrottleAt(long n) {
  if (n % 600 >= 250) return -1.0f;
  return n % 100 < 70 ? 1.0f : 0.0f;
}
float SteerAt(long n) { return 0.15f * std::sin(static_cast<float>(n) * 0.02f); }

enum class Drive { Engine, World };

// Our side: an engine with the physics world, the map's statics and the rickshaw on the engine's vehicle.
struct OurVehicle {
  Engine engine;
  PhysicsWorld world;
  Vehicle* car = nullptr;
  Drive drive;
  long n = 0;

  explicit OurVehicle(const OpenMap& map, Drive d) : drive(d) {
    engine.AddSystem(&world);
    Engine::BuildScope scope(engine);
    BuildOpenMapWorld(engine, map);
    GameObject* o = engine.CreateObject("Rickshaw");
    o->transform().setPosition(kStart);
    o->AddComponent<BoxCollider>()->size = kChassis;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = kMass;
    rb->angularDrag = kAngularDrag;
    car = o->AddComponent<Vehicle>();
    car->StartEngine();
  }
  void Step() {
    car->throttle = ThrottleAt(n);
    car->steer = SteerAt(n);
    ++n;
    if (drive == Drive::Engine) {
      engine.Frame(kStep);
    } else {
      car->FixedUpdate();
      world.FixedStep(kStep);
    }
  }
  // The active solid and trigger boxes, as Bullet alone is to hold them.
  std::vector<ReferenceBox> Statics() const {
    std::vector<ReferenceBox> out;
    for (const GameObject* o : engine.objects()) {
      if (o == &car->gameObject() || !o->activeInHierarchy()) continue;
      const auto* c = o->GetComponent<BoxCollider>();
      if (!c || !c->isActiveAndEnabled()) continue;
      const Transform& t = o->transform();
      out.push_back({t.TransformPoint(c->center), t.rotation(), c->size * t.lossyScale(), c->isTrigger});
    }
    return out;
  }
};

struct BulletVehicle {
  BulletVehicleReference ref;
  long n = 0;
  BulletVehicle(const std::vector<ReferenceBox>& statics, const Vehicle& car)
      : ref(statics, car, kChassis, kMass, kAngularDrag, kStart, glm::quat(1, 0, 0, 0)) {}
  void Step() {
    ref.Step(ThrottleAt(n), SteerAt(n), kStep);
    ++n;
  }
};

void Compare(const char* name, OurVehicle& ours, BulletVehicle& base, bool goal) {
  for (int i = 0; i < kWarmupSteps; ++i) ours.Step(), base.Step();
  const bench::InterleavedTimes times = bench::TimeInterleaved(
      kBlocks, kBlockSteps, [&] { ours.Step(); }, [&] { base.Step(); }, [] {});
  bench::PrintRatio(name, 22, times, goal, kGoal);
  const glm::vec3 a = ours.car->transform().position(), c = base.ref.position();
  std::printf("%-22s after %ld steps: ours at (%.1f, %.1f) %.1f m/s, Bullet alone at (%.1f, %.1f) %.1f m/s\n",
              "", ours.n, a.x, a.z, ours.car->forwardSpeed(), c.x, c.z, base.ref.forwardSpeed());
}

void VehicleYardstick() {
  const OpenMapResult loaded = LoadOpenMap();
  if (!loaded.ok()) {
    std::printf("the open map has problems; no vehicle yardstick\n");
    return;
  }
  std::printf(
      "\nThe rickshaw on the open map's statics, ours against Bullet alone, interleaved in blocks of %d "
      "steps (median of %d block ratios):\n",
      kBlockSteps, kBlocks);
  for (const Drive d : {Drive::World, Drive::Engine}) {
    OurVehicle ours(loaded.map, d);
    ours.engine.Frame(0.0);  // the bodies and colliders join the world
    const std::vector<ReferenceBox> statics = ours.Statics();
    if (d == Drive::World)
      std::printf("%zu static boxes (solid and trigger) on both sides\n", statics.size());
    BulletVehicle base(statics, *ours.car);
    Compare(d == Drive::World ? "Vehicle/World" : "Vehicle/EngineFrame", ours, base, d == Drive::World);
  }
}

// For a profiler: one side of the yardstick alone, `steps` physics steps after the warm-up.
int ProfileOneSide(bool ours_side, long steps) {
  const OpenMapResult loaded = LoadOpenMap();
  if (!loaded.ok()) return 1;
  OurVehicle ours(loaded.map, Drive::World);
  ours.engine.Frame(0.0);
  BulletVehicle base(ours.Statics(), *ours.car);
  for (long i = 0; i < kWarmupSteps + steps; ++i) ours_side ? ours.Step() : base.Step();
  return 0;
}

}  // namespace

// `--profile=ours|bullet [--steps=N]` runs one side of the vehicle's yardstick alone (for perf record).
int main(int argc, char** argv) {
  CountBulletAllocations();
  rk::log::set_quiet(true);
  if (argc >= 2 && std::string_view(argv[1]).starts_with("--profile=")) {
    const std::string_view side = std::string_view(argv[1]).substr(10);
    long steps = 20000;
    if (argc >= 3 && std::string_view(argv[2]).starts_with("--steps=")) steps = std::atol(argv[2] + 8);
    if (side != "ours" && side != "bullet") {
      std::fprintf(stderr, "--profile= takes ours or bullet\n");
      return 2;
    }
    return ProfileOneSide(side == "ours", steps);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  VehicleYardstick();
  return 0;
}
