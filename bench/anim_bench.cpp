// Per-frame cost of the animation layer: running tweens, tweens restarted every frame towards a pose,
// animators with events, particle effects and path followers. Reports heap allocations per frame in
// steady state.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine_frames.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/fx/particle_effect.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"

namespace {

// Receives the animator benchmark's events. The name registered for its op must stay equal to the
// "Step" passed to Event in BM_Frame200AnimatorsWithEvents, since the string is all that links the
// two.
class Stepper : public rk::Component {
 public:
  int steps = 0;
  void Step() { ++steps; }
};
RK_REGISTER(Stepper) { r.op("Step", &Stepper::Step); }

// Rolls its mesh towards a pose every frame, as a steering vehicle does.
class Roller : public rk::Component {
 public:
  rk::GameObject* mesh = nullptr;
  bool left = false;
  void Update() override {
    // Flipping first makes the target +12 degrees on the first frame, -12 on the next, and so on,
    // so no request repeats the previous pose. A 0.5 s tween spans about 30 frames of 1/60 s, so
    // the next request comes long before it could finish.
    left = !left;
    rk::DOLocalRotate(mesh->transform(), {0.0f, 0.0f, left ? 12.0f : -12.0f}, 0.5f);
  }
};

// Warm-up: warm up: Start, list growth, first emissions.
void RunFrames(benchmark::State& state, rk::Engine& engine) { rk::bench::RunEngineFrames(state, engine, 30); }

void BM_Frame500RunningTweens(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  for (int i = 0; i < 500; ++i) {
    rk::GameObject* o = engine.CreateObject("coin");
    // Endless loops keep all 500 tweens running however many iterations the benchmark picks; with
    // a finite count they would end after 0.7 s a loop and later frames would time idle objects.
    rk::DOLocalMove(o->transform(), {0.0f, 1.0f, 0.0f}, 0.7f)
        .SetLoops(-1, rk::LoopType::Yoyo)
        .SetEase(rk::Ease::InOutSine)
        .SetId("bob");
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame500RunningTweens);

void BM_Frame100TweensRestartedEveryFrame(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  for (int i = 0; i < 100; ++i) {
    rk::GameObject* car = engine.CreateObject("car");
    rk::GameObject* mesh = engine.CreateObject("carMesh", &car->transform());
    // Roller::Update dereferences mesh without a check, so it is set here, before the first frame
    // runs.
    car->AddComponent<Roller>()->mesh = mesh;
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame100TweensRestartedEveryFrame);

void BM_Frame200AnimatorsWithEvents(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  for (int i = 0; i < 200; ++i) {
    rk::GameObject* o = engine.CreateObject("walker");
    o->AddComponent<Stepper>();
    auto* anim = o->AddComponent<rk::Animator>();
    // Two events per 0.5 s cycle for 200 walkers make 400 calls every 30 frames, about 13 a frame
    // on average. All walkers start together, so the calls come in bursts rather than evenly.
    anim->AddState("walking", 0.5f, true).Event(0.1f, "Step").Event(0.35f, "Step");
    anim->Play("walking");
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame200AnimatorsWithEvents);

void BM_Frame50ParticleEffects(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  for (int i = 0; i < 50; ++i) {
    auto* e = engine.CreateObject("boostParticles")->AddComponent<rk::ParticleEffect>();
    // At 60 particles a second living 1 s each, an effect levels off near 60 live particles, about
    // 3,000 over the 50 effects.
    e->emissionRate = 60.0f;
    e->startLifetime = 1.0f;
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame50ParticleEffects);

void BM_Frame100PathFollowers(benchmark::State& state) {
  rk::log::set_quiet(true);
  rk::Engine engine;
  auto* path = engine.CreateObject("path")->AddComponent<rk::SplinePath>();
  const std::vector<glm::vec3> points = {{0, 0, 0}, {4, 0, 6}, {10, 0, 7}, {14, 0, 15}, {8, 0, 20}};
  path->SetPoints(points);
  path->closed = true;
  for (int i = 0; i < 100; ++i) {
    auto* f = engine.CreateObject("pedestrian")->AddComponent<rk::PathFollower>();
    f->SetPath(path);
    // Speeds run from 1.00 to 1.99, so the followers spread out along the shared path instead of
    // moving as one.
    f->speed = 1.0f + 0.01f * static_cast<float>(i);
    f->loop = true;
    f->orientToPath = true;
  }
  RunFrames(state, engine);
}
BENCHMARK(BM_Frame100PathFollowers);

}  // namespace

BENCHMARK_MAIN();
