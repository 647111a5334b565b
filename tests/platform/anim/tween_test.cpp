/*
 * Starts tweens from code and checks the values they write, their timing options, and what happens
 * when they are replaced, killed or orphaned. A DO call takes a target and an end value and
 * returns a handle, on which ease, loops, delay and callbacks are chained before the engine is
 * stepped. Linear ease is chosen wherever a midpoint is checked, so that half the time means half
 * the distance. Tweens are removed on completion unless told otherwise, which is why several tests
 * count those left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/anim/tween_runner.h"
#include "platform/anim/tweens.h"
#include "platform/core/core_fixture.h"
#include "platform/core/time.h"

namespace rk::testing {
namespace {

// The angle of the rotation between two orientations, accurate near zero.
float AngleDegrees(const glm::quat& a, const glm::quat& b) {
  // The product is the rotation leading from a to b. Its vector part has length sin(angle/2) and w
  // is cos(angle/2), so a 12 degree roll gives atan2(sin 6, cos 6) and doubles to 12. An arc
  // cosine of w alone would lose precision near zero, where w is almost 1. The absolute value is
  // needed because q and -q are the same orientation.
  const glm::quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.0f * std::atan2(glm::length(glm::vec3(r.x, r.y, r.z)), std::abs(r.w)));
}

// Rolls the body towards a pose every frame, as the lane runner does while the player steers.
class BodyRoll : public Component {
 public:
  Ref<GameObject> mesh;
  glm::vec3 pose{0.0f, 0.0f, 12.0f};
  float seconds = 0.5f;
  void Update() override {
    // A new half-second tween starts on each update from wherever the mesh is now, so each frame
    // covers only the first part of an ease and the mesh closes in on the pose gradually.
    if (mesh) DOLocalRotate(mesh->transform(), pose, seconds);
  }
};

class TweenTest : public CoreTest {};

TEST_F(TweenTest, LocalRotationRestartedEveryFrameEasesIntoThePose) {
  GameObject* car = engine->CreateObject("car");
  GameObject* mesh = engine->CreateObject("carMesh", &car->transform());
  BodyRoll* roll = car->AddComponent<BodyRoll>();
  roll->mesh = mesh;
  const glm::quat start = mesh->transform().localRotation();
  const glm::quat pose = EulerDegrees(roll->pose);
  const float total = AngleDegrees(start, pose);
  float last = total;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    const glm::quat now = mesh->transform().localRotation();
    const float left = AngleDegrees(now, pose);
    EXPECT_LE(left, last + 1e-4f) << "frame " << frame << ": moved away from the pose";
    // The angle covered and the angle left add up to the total only while the mesh is on the arc
    // between the two orientations. With 12 degrees in total, an overshoot to 13 would give 13 + 1
    // = 14.
    EXPECT_NEAR(AngleDegrees(start, now) + left, total, 1e-2f)
        << "frame " << frame << ": left the arc (overshoot)";
    last = left;
  }
  EXPECT_LT(last, 0.05f) << "converged into the pose";
  EXPECT_EQ(Tweens::Count(), 1) << "each restart replaces the running tween";
  // Disabling the component ends the restarts, so the last tween can run its full half second
  // within the 0.6 that follow.
  roll->setEnabled(false);
  Run(0.6);
  EXPECT_LT(AngleDegrees(mesh->transform().localRotation(), pose), 1e-3f)
      << "the last tween ends on the pose";
  EXPECT_EQ(Tweens::Count(), 0) << "and is killed on completion";
}

// The start function launches one kind of tween, and read maps its result onto a common 0 to 4
// scale, so one loop can check them all with the same numbers.
struct KindCase {
  const char* name;
  std::function<TweenHandle(GameObject&)> start;
  std::function<float(GameObject&)> read;  // a scalar that the tween moves from 0 to 4
};

TEST_F(TweenTest, EachKindMovesLinearlyToItsEndValue) {
  // Static storage lets lambdas without captures reach these values. They are shared between
  // cases, so the loop below resets them before each start.
  static glm::vec4 colour{0.0f, 0.0f, 0.0f, 0.0f};
  static float volume = 0.0f;
  auto get = [] { return colour; };
  auto set = [](const glm::vec4& c) { colour = c; };
  const std::vector<KindCase> cases = {
      {"move",
       [](GameObject& o) {
         return DOMove(o.transform(), {4, 0, 0}, 1.0f);
       },
       [](GameObject& o) { return o.transform().position().x; }},
      {"local move",
       [](GameObject& o) {
         return DOLocalMove(o.transform(), {0, 4, 0}, 1.0f);
       },
       [](GameObject& o) { return o.transform().localPosition().y; }},
      {"scale",
       [](GameObject& o) {
         // Scale begins at 1, so the tween runs from 1 to 5 and the reader subtracts 1.
         return DOScale(o.transform(), {1, 1, 5}, 1.0f);
       },
       [](GameObject& o) { return o.transform().localScale().z - 1.0f; }},
      {"local rotate",
       [](GameObject& o) {
         // The 40 degree turn is divided by 10 when read back, giving the shared range of 0 to 4.
         return DOLocalRotate(o.transform(), {0, 40, 0}, 1.0f);
       },
       [](GameObject& o) { return o.transform().localEulerAngles().y / 10.0f; }},
      {"colour",
       [&](GameObject& o) {
         // A getter and a setter name no object, so the last argument ties the tween to one.
         return DOColor(get, set, {0, 4, 0, 0}, 1.0f, &o);
       },
       [](GameObject&) { return colour.g; }},
      {"fade", [&](GameObject& o) { return DOFade(get, set, 4.0f, 1.0f, &o); },
       [](GameObject&) { return colour.a; }},
      {"float",
       [](GameObject& o) {
         return DOFloat([] { return volume; }, [](float v) { volume = v; }, 4.0f, 1.0f, &o);
       },
       [](GameObject&) { return volume; }},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    colour = glm::vec4(0.0f);
    volume = 0.0f;
    GameObject* o = engine->CreateObject(c.name);
    int completions = 0;
    c.start(*o).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5);
    EXPECT_NEAR(c.read(*o), 2.0f, 0.1f);
    Run(0.6);
    EXPECT_NEAR(c.read(*o), 4.0f, 1e-3f);
    EXPECT_EQ(completions, 1);
  }
}

TEST_F(TweenTest, MoveTweensWorldPositionUnderAMovedParent) {
  GameObject* parent = engine->CreateObject("rig");
  parent->transform().setPosition({10, 0, 0});
  GameObject* coin = engine->CreateObject("coin", &parent->transform());
  // The target is a world position: with the parent at x = 10, the coin must end at local x = -10
  // to sit on the world origin.
  DOMove(coin->transform(), {0, 0, 0}, 0.5f);
  Run(0.6);
  EXPECT_NEAR(glm::length(coin->transform().position()), 0.0f, 1e-4f);
  EXPECT_NEAR(coin->transform().localPosition().x, -10.0f, 1e-4f);
}

struct LoopCase {
  const char* name;
  int cycles;
  LoopType type;
  double seconds;
  float expected_y;
  bool complete;
};

TEST_F(TweenTest, LoopsDelayAndRelativeEnds) {
  // Subtract the half-second delay to get the time in the loop. After 2.0 seconds a restart loop
  // is 1.5 cycles in and reads 0.5. After 4.0 the endless yoyo is 3.5 swings in, halfway back
  // down, also 0.5. The runs of 2.6 and 3.6 seconds leave a tenth to spare after the last cycle.
  const std::vector<LoopCase> cases = {
      {"restart twice ends at the end", 2, LoopType::Restart, 2.6, 1.0f, true},
      {"restart, halfway through the second cycle", 2, LoopType::Restart, 2.0, 0.5f, false},
      {"yoyo twice ends back at the start", 2, LoopType::Yoyo, 2.6, 0.0f, true},
      {"yoyo three times ends at the end", 3, LoopType::Yoyo, 3.6, 1.0f, true},
      {"for ever, halfway through the fourth swing (back)", -1, LoopType::Yoyo, 4.0, 0.5f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* o = engine->CreateObject(c.name);
    // Turning off auto-kill keeps a finished tween alive, so its handle can still report
    // completion after the run.
    TweenHandle h = DOLocalMove(o->transform(), {0, 1, 0}, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.cycles, c.type)
                        .SetDelay(0.5f)
                        .SetAutoKill(false);
    Run(c.seconds);
    EXPECT_NEAR(o->transform().localPosition().y, c.expected_y, 0.02f);
    EXPECT_EQ(h.isComplete(), c.complete);
  }
  GameObject* o = engine->CreateObject("relative");
  o->transform().setLocalPosition({0, 3, 0});
  // A relative end is added to the start, so 3 + 1 gives 4; an absolute one would have moved the
  // object down to 1.
  DOLocalMove(o->transform(), {0, 1, 0}, 0.25f).SetRelative();
  Run(0.5);
  EXPECT_NEAR(o->transform().localPosition().y, 4.0f, 1e-4f);
}

TEST_F(TweenTest, RealTimeTweenRunsWhilePausedAndGameTimeTweenDoesNot) {
  GameObject* panel = engine->CreateObject("payout");
  GameObject* world = engine->CreateObject("road");
  // Passing true selects real time, which goes on while the time scale is zero. The second tween
  // makes no progress in the pause and needs its whole second afterwards.
  DOLocalMove(panel->transform(), {0, 2, 0}, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  DOLocalMove(world->transform(), {0, 2, 0}, 1.0f).SetEase(Ease::Linear);
  Time::timeScale = 0.0f;
  Run(0.5);
  EXPECT_NEAR(panel->transform().localPosition().y, 1.0f, 0.05f);
  EXPECT_EQ(world->transform().localPosition().y, 0.0f);
  Time::timeScale = 1.0f;
  Run(1.0);
  EXPECT_NEAR(world->transform().localPosition().y, 2.0f, 1e-4f);
}

TEST_F(TweenTest, TweensOnDestroyedObjectsAreDroppedWithoutACall) {
  GameObject* coin = engine->CreateObject("coin");
  bool completed = false;
  TweenHandle h = DOMove(coin->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { completed = true; });
  Frames(3);
  // The object goes after three frames, long before the half-second tween is due, and the run then
  // passes that due time to show the callback stays silent.
  engine->Destroy(coin);
  Run(1.0);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(h.valid());
  // Calls on a handle whose tween is gone must be harmless and must not bring the tween back.
  h.Restart();
  h.SetEase(Ease::OutBack);
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, PunchShakesAndReturnsToRestWithoutDrift) {
  GameObject* body = engine->CreateObject("Tankbody");
  body->transform().setLocalPosition({1, 0, 0});
  float max_offset = 0.0f;
  // Each punch lasts 0.4 seconds but the next follows after ten frames, while the body is still
  // displaced. If a punch took the displaced position as its rest position, the error would build
  // up from shot to shot and the final check against (1, 0, 0) would fail.
  for (int shot = 0; shot < 3; ++shot) {
    DOPunchPosition(body->transform(), {0, 0, -0.5f}, 0.4f, 10, 0.5f);
    for (int f = 0; f < 10; ++f) {
      Frames(1);
      max_offset = std::max(max_offset, std::abs(body->transform().localPosition().z));
    }
  }
  Run(0.5);
  // The lower bound shows that the body really shook; the upper one keeps the swing within the
  // punch vector's length of 0.5.
  EXPECT_GT(max_offset, 0.2f);
  EXPECT_LE(max_offset, 0.5f + 1e-4f);
  EXPECT_NEAR(glm::length(body->transform().localPosition() - glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweens) {
  GameObject* a = engine->CreateObject("a");
  GameObject* b = engine->CreateObject("b");
  int chained = 0;
  // The callback adds a tween and kills those on its own object while the completion is still
  // being handled, so the runner must cope with its set of tweens changing during a step.
  DOLocalMove(a->transform(), {1, 0, 0}, 0.25f).OnComplete([&] {
    DOLocalMove(b->transform(), {2, 0, 0}, 0.25f).OnComplete([&] { ++chained; });
    Tweens::Kill(*a);
  });
  Run(1.0);
  EXPECT_EQ(chained, 1);
  EXPECT_NEAR(b->transform().localPosition().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, NoEngineNoTween) {
  // With the engine gone, starting a tween must give back an invalid handle, and commands by id
  // must report 0.
  engine.reset();
  GameObject* none = nullptr;
  TweenHandle h = DOFloat([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f, none);
  EXPECT_FALSE(h.valid());
  EXPECT_EQ(Tweens::Play("x"), 0);
}

}  // namespace
}  // namespace rk::testing
