// The endless-run soak (see README.md): the autopilot plays for many minutes of game time with stray taps,
// and the run's invariants are checked after every frame.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/autopilot.h"
#include "app/frame_listener.h"
#include "app/game_app.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/physics/collider.h"
#include "support/game_harness.h"
#include "support/soak_checks.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

// Taps at random places of the screen now and then, from its own seeded generator (the game's stays as
// the run draws it): some land on the pause or camera buttons, most on the road.
class StrayTaps : public FrameListener {
 public:
  explicit StrayTaps(uint64_t seed) : rng_(seed) {}
  void BeforeFrame(GameApp& app, double real_dt) override {
    elapsed_ += real_dt;
    if (elapsed_ < next_) return;
    next_ = elapsed_ + 0.5 + 4.5 * rng_.Unit();
    app.input().PointerDownNormalized(rng_.Unit(), rng_.Unit());
    app.input().PointerUp();
    ++taps;
  }
  uint64_t taps = 0;

 private:
  support::SoakRng rng_;
  double elapsed_ = 0.0, next_ = 2.0;
};

float StaticFloat(const char* type, const char* field) {
  const TypeInfo* t = Registry::Find(type);
  const FieldInfo* f = t ? t->FindField(field) : nullptr;
  if (!f) return 0.0f;
  const Value v = f->get(nullptr);
  if (const float* x = std::get_if<float>(&v)) return *x;
  if (const int* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  return 0.0f;
}

// The index of a pooled traffic copy's kind in the pool's cars (its poolID is "1" and the index), or -1
// for anything else.
int TrafficKind(const MoveObject& m, const ObjectPool& pool) {
  if (m.poolID.size() < 2 || m.poolID[0] != '1') return -1;
  int kind = -1;
  std::from_chars(m.poolID.data() + 1, m.poolID.data() + m.poolID.size(), kind);
  return kind >= 0 && kind < static_cast<int>(pool.cars.size()) ? kind : -1;
}

// Farthest any object may be from the origin (units): everything moves relative to the rickshaw near it and
// is recycled behind it, so nothing should drift away however long the game runs.
constexpr float kFarthest = 1e4f;
// The run's top speed (the tap to play and a revive set it).
constexpr float kTopSpeed = 7.0f;

class Invariants : public support::InvariantChecker {
 public:
  void AfterFrame(GameApp& app, double) override {
    ++frame_;
    if (!failure.empty() || SceneManager::ActiveSceneIndex() != 3) return;
    const float coins = StaticFloat("Endlessgameplaymanger", "coins");
    const float fuel = StaticFloat("Endlessgameplaymanger", "fuel");
    if (!Within("run coins", coins, 0, std::numeric_limits<double>::infinity())) return;
    if (!Within("fuel", fuel, 0, 100)) return;
    if (!CheckRickshaw(app)) return;

    Engine& e = app.engine();
    ObjectPool* pool = e.FindObjectOfType<ObjectPool>();
    if (!pool) return;
    if (pool != pool_.get()) {  // a new scene start: a new pool
      pool_ = pool;
      idle_frames_.clear();
      max_active_.assign(pool->cars.size(), 0);
      ++scene_starts;
    }
    active_.assign(pool->cars.size(), 0);
    movers_.clear();
    e.FindObjectsOfType<MoveObject>(movers_);
    for (const MoveObject* m : movers_) {
      if (!m->Road && m->transform().position().x > MoveObject::kRemoveX)
        return Fail("'" + m->gameObject().name +
                    "' still active at x = " + std::to_string(m->transform().position().x));
      const int kind = TrafficKind(*m, *pool);
      if (kind >= 0) ++active_[static_cast<size_t>(kind)];
    }
    for (size_t k = 0; k < pool->cars.size(); ++k) {
      const poolObject& kind = pool->cars[k];
      max_active_[k] = std::max(max_active_[k], active_[k]);
      most_active = std::max(most_active, max_active_[k]);
      for (size_t i = 0; i < kind.storage.size(); ++i) {
        const GameObject* a = kind.storage[i].get();
        if (a && a->activeSelf()) return Fail("kind " + std::to_string(k) + ": a parked copy is active");
      }
      if (support::ParkedTwice(kind)) return Fail("kind " + std::to_string(k) + ": a copy parked twice");
      const int held = static_cast<int>(kind.storage.size()) + active_[k];
      const int bound = std::max(max_active_[k], kind.prewarm);
      if (held > bound)
        return Fail("kind " + std::to_string(k) + ": " + std::to_string(held) +
                    " copies parked and active, most " + "ever active " + std::to_string(max_active_[k]) +
                    ", made before the start " + std::to_string(kind.prewarm));
    }
    if (frame_ % kLostCheckFrames == 0) CheckNoneLost(e, *pool);
  }

  // Every copy the pool made still exists, and none stays switched off without being parked: a copy that
  // is neither on the road nor in its kind's storage is lost to the pool.
  void CheckNoneLost(Engine& e, const ObjectPool& pool) {
    all_movers_.clear();
    e.FindObjectsOfType<MoveObject>(all_movers_, /*include_inactive=*/true);
    existing_.assign(pool.cars.size(), 0);
    for (const MoveObject* m : all_movers_) {
      const int kind = TrafficKind(*m, pool);
      if (kind < 0) continue;
      const poolObject& k = pool.cars[static_cast<size_t>(kind)];
      ++existing_[static_cast<size_t>(kind)];
      const GameObject* o = &m->gameObject();
      const bool parked = std::any_of(k.storage.begin(), k.storage.end(),
                                      [o](const Ref<GameObject>& r) { return r.get() == o; });
      auto& idle = idle_frames_[o];
      idle = (!o->activeSelf() && !parked) ? idle + 1 : 0;
      if (idle > kLostAfterChecks)
        return Fail("kind " + std::to_string(kind) + ": a copy is switched off and not parked");
    }
    for (size_t k = 0; k < pool.cars.size(); ++k)
      if (existing_[k] < pool.cars[k].made)
        return Fail("kind " + std::to_string(k) + ": " + std::to_string(pool.cars[k].made - existing_[k]) +
                    " of its copies are gone");
  }

  // Every object within kFarthest of the origin (checked now and then and at the end: it walks them all).
  void CheckDistances(GameApp& app) {
    for (const GameObject* o : app.engine().objects()) {
      const float d = glm::length(o->transform().position());
      if (!(d <= kFarthest))
        return Fail("'" + o->name + "' is " + std::to_string(d) + " units from the origin");
    }
  }

  int scene_starts = 0;
  int most_active = 0;
  uint64_t phase_frames = 0, boost_frames = 0;

 private:
  // The rickshaw's own state: the run speed, the boost meter, its body shape, its colliders, the revive
  // panel after the end. False after a failure.
  bool CheckRickshaw(GameApp& app) {
    const CarControls* car = CarControls::instance;
    const Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
    if (!car || !gm) return true;
    const float speed = ScrollTexture::scrollSpeed;
    // Top speed plus a running boost, plus the last growth step that may pass it (2 x the frame time).
    const float top = std::max(kTopSpeed, static_cast<float>(car->highSpeed)) +
                      static_cast<float>(std::max(0, car->boostSpeed)) +
                      ScrollTexture::kGrowthPerSecond * Time::deltaTime + 1e-4f;
    if (!Within("run speed", speed, 0, top)) return false;
    if (!Within("boostcount", Endlessgameplaymanger::boostcount, 0, 2)) return false;
    int shapes = 0;
    for (const Ref<GameObject>* s : {&car->Rikshawbody, &car->Tank, &car->UFO, &car->Jet})
      if (s->get() && (*s)->activeSelf()) ++shapes;
    if (shapes != 1) return Fail(std::to_string(shapes) + " body shapes shown at once"), false;
    const bool phase = car->Climbed || car->IsClimb || car->Ufo || car->jetbool ||
                       car->Stopcollisiondetection || !(car->Rikshawbody && car->Rikshawbody->activeSelf());
    phase_frames += phase ? 1 : 0;
    boost_frames += car->isboost ? 1 : 0;
    if (car->israycast && !phase && !Endlessgameplaymanger::gameOver) {
      colliders_.clear();
      car->gameObject().GetComponents<Collider>(colliders_);
      for (const Collider* c : colliders_)
        if (!c->enabled())
          return Fail("a collider of the rickshaw is off while its forward ray is on"), false;
    }
    const GameObject* panel = gm->revivepanel.get();
    if (Endlessgameplaymanger::gameOver && panel && panel->activeInHierarchy())
      return Fail("the revive panel is up after the run ended"), false;
    if (frame_ % 3600 == 0) CheckDistances(app);
    return failure.empty();
  }

  // The lost-copy check runs every kLostCheckFrames frames; a copy may be off and not parked for
  // kLostAfterChecks checks in a row (a knocked-away car flies, then goes back): about two seconds.
  static constexpr uint64_t kLostCheckFrames = 30;
  static constexpr int kLostAfterChecks = 4;

  std::vector<Collider*> colliders_;
  std::vector<MoveObject*> all_movers_;
  std::vector<int> existing_;
  std::unordered_map<const GameObject*, int> idle_frames_;
  Ref<ObjectPool> pool_;
  std::vector<int> max_active_, active_;
  std::vector<MoveObject*> movers_;
};

}  // namespace
}  // namespace rk

int main(int argc, char** argv) {
  double minutes = 20.0, dt = 1.0 / 30.0, seed = 7.0;
  using rk::support::SoakArg;
  if (!SoakArg(argc, argv, "--minutes", &minutes) || !SoakArg(argc, argv, "--dt", &dt) ||
      !SoakArg(argc, argv, "--seed", &seed) || !(dt > 0.0 && dt <= 0.1) || !(minutes > 0.0)) {
    std::fprintf(stderr, "usage: rk_soak_endless [--minutes M] [--dt STEP (0..0.1]] [--seed N]\n");
    return 2;
  }
  rk::HostOptions o = rk::support::HeadlessOptions("", "3");
  o.autopilot = true;
  o.autopilot_seek = true;  // through every phase: pickups, boosts, letters, the special trucks
  o.dt = dt;
  o.seed = static_cast<uint64_t>(seed);
  int status = 0;
  {
    rk::Invariants checks;
    rk::StrayTaps taps(o.seed);
    rk::support::GameHarness game(o, {&taps, &checks});
    if (!game.started()) {
      std::fprintf(stderr, "soak: scene 3 did not start\n");
      return 2;
    }
    const auto frames = static_cast<uint64_t>(minutes * 60.0 / dt);
    uint64_t f = 0;
    for (; f < frames && !checks.failed(); ++f) game.Frames(1);
    if (!checks.failed()) checks.CheckDistances(game.app());
    status = rk::support::SoakStatus(checks);
    const rk::Autopilot::Counters& c = game.app().autopilot()->counters();
    std::printf(
        "soak: %llu frames of %.4f s (%.1f min of game time), %d scene starts, %llu runs started, %llu "
        "ended, %llu revives, %llu lane changes, %llu turns towards pickups, %llu clicks, %llu stray taps, "
        "most copies of one kind active at once %d, %llu frames boosting, %llu frames in a phase\n",
        static_cast<unsigned long long>(f), dt, static_cast<double>(f) * dt / 60.0, checks.scene_starts,
        static_cast<unsigned long long>(c.runsStarted), static_cast<unsigned long long>(c.runsEnded),
        static_cast<unsigned long long>(c.revives), static_cast<unsigned long long>(c.laneChanges),
        static_cast<unsigned long long>(c.seekTurns), static_cast<unsigned long long>(c.clicks),
        static_cast<unsigned long long>(taps.taps), checks.most_active,
        static_cast<unsigned long long>(checks.boost_frames),
        static_cast<unsigned long long>(checks.phase_frames));
  }
  return status;
}
