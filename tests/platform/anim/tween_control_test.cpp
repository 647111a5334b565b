/*
 * Controls scene tweens through their component, through ids and through registered operations,
 * and checks which tweens respond and how their state changes. The fixture's helper builds linear
 * one-second tweens on local y from 0 to 1, so the height read back equals the seconds played.
 * Tests issue a command, step the engine, then compare that height, the number of tweens the
 * command reached, or the tweens still counted.
 */
#include <gtest/gtest.h>

#include "platform/anim/tween.h"
#include "platform/anim/tweens.h"
#include "platform/core/core_fixture.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class TweenControlTest : public CoreTest {
 protected:
  // A tween that moves its object's local y from 0 to 1 over a second.
  Tween* Add(GameObject* o, const char* id, bool autoplay = false) {
    // The scope holds back waking until the function returns, so the component wakes with its id,
    // end value and autoplay flag already set.
    Engine::BuildScope scope(*engine);
    Tween* t = o->AddComponent<Tween>();
    t->id = id;
    t->kind = TweenKind::LocalMove;
    t->endValue = {0, 1, 0};
    t->duration = 1.0f;
    t->ease = Ease::Linear;
    t->autoplay = autoplay;
    return t;
  }
  static float Y(GameObject* o) { return o->transform().localPosition().y; }
};

TEST_F(TweenControlTest, ByIdOnOneObjectOrOnAll) {
  GameObject* cam = engine->CreateObject("Cam");
  GameObject* other = engine->CreateObject("other");
  // Both tweens on this object drive the same local y, so the height checks below play just one of
  // them at a time.
  Add(cam, "boost");
  Add(cam, "cam");
  Add(other, "boost");
  Frames(1);
  EXPECT_EQ(Tweens::CountPlaying(), 0) << "no autoplay";

  EXPECT_EQ(Tweens::Restart(*cam, "boost"), 1);
  Run(0.5);
  EXPECT_NEAR(Y(cam), 0.5f, 0.02f);
  EXPECT_EQ(Y(other), 0.0f) << "only the tweens of that object";

  // Play continues where a tween stands: the first object goes on from 0.5 to 0.75, while the
  // second starts from 0 and reaches 0.25.
  EXPECT_EQ(Tweens::Play("boost"), 2);
  Run(0.25);
  EXPECT_NEAR(Y(cam), 0.75f, 0.02f);
  EXPECT_NEAR(Y(other), 0.25f, 0.02f);

  EXPECT_EQ(Tweens::Pause("boost"), 2);
  Run(0.5);
  EXPECT_NEAR(Y(other), 0.25f, 0.02f) << "paused";

  // The heights are read with no frame in between, so the rewind itself must write the start
  // value.
  EXPECT_EQ(Tweens::Rewind("boost"), 2);
  EXPECT_EQ(Y(cam), 0.0f) << "rewound to the start value at once";
  EXPECT_EQ(Y(other), 0.0f);
  Run(0.5);
  EXPECT_EQ(Y(other), 0.0f) << "rewind leaves it paused";

  // The two are the tweens with ids "boost" and "cam"; the other object's tween is not counted.
  EXPECT_EQ(Tweens::Play(*cam), 2) << "no id: every tween of the object";
  EXPECT_EQ(Tweens::Play(""), 0) << "an empty id names no tween";
  EXPECT_EQ(Tweens::Kill("missing"), 0);
}

TEST_F(TweenControlTest, CompletedSceneTweenIsKeptForRestartAndRunsItsCallbacks) {
  GameObject* coinmov = engine->CreateObject("coinmov");
  Tween* t = Add(coinmov, "coin", /*autoplay=*/true);
  int done = 0;
  t->onComplete.AddListener([&] { ++done; });
  Run(1.2);
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(t->isComplete());
  // Play leaves the finished tween at 1, whereas restart takes it back to 0, so half a second
  // later it stands at 0.5.
  t->DOPlay();
  Run(0.5);
  EXPECT_EQ(Y(coinmov), 1.0f) << "play does not replay a completed tween";
  t->DORestart();
  Run(0.5);
  EXPECT_NEAR(Y(coinmov), 0.5f, 0.02f);
  t->DORewind();
  t->DOPause();
  EXPECT_EQ(Y(coinmov), 0.0f);
  // Killing invalidates the handle but leaves the component and its listeners. The restart builds
  // a new tween that reports to the same onComplete, bringing the count to 2; the earlier restart
  // was rewound halfway and never completed.
  t->DOKill();
  EXPECT_FALSE(t->handle().valid());
  t->DORestart();
  Run(1.2);
  EXPECT_EQ(done, 2) << "a killed scene tween is made again on demand";
}

TEST_F(TweenControlTest, FieldsSetAfterWakingCountBeforeTheFirstFrame) {
  GameObject* o = engine->CreateObject("Searchline");
  Tween* t = o->AddComponent<Tween>();  // wakes at once: no build scope
  t->id = "search";
  t->endValue = {0, 2, 0};
  t->duration = 0.5f;
  t->autoplay = false;
  // The first frame must respect the autoplay flag written after waking, which the zero count
  // confirms.
  Frames(1);
  EXPECT_EQ(Tweens::CountPlaying("search"), 0);
  EXPECT_EQ(Tweens::Play(*o, "search"), 1);
  Run(0.6);
  EXPECT_NEAR(Y(o), 2.0f, 1e-4f);
}

TEST_F(TweenControlTest, PlayByIdRightAfterActivationIsNotUndone) {
  GameObject* o = engine->CreateObject("Searchline");
  // Adding the tween to an inactive object puts off its waking until activation. Play then comes
  // before the first frame, whose handling of a tween without autoplay must not pause it again.
  o->SetActive(false);
  Add(o, "search");
  o->SetActive(true);
  EXPECT_EQ(Tweens::Play(*o, "search"), 1);
  Run(0.5);
  EXPECT_NEAR(Y(o), 0.5f, 0.03f);
}

TEST_F(TweenControlTest, RegisteredOperationsReachTweensById) {
  GameObject* body = engine->CreateObject("Tankbody");
  Tween* a = Add(body, "fire");
  Add(body, "fire");
  // The operation is called on one component but acts on both, since they share the object and the
  // id.
  EXPECT_TRUE(Registry::Call(*a, "DORestartById", std::vector<Value>{std::string("fire")}).ok);
  EXPECT_EQ(Tweens::CountPlaying("fire", body), 2) << "all tweens with the id on the object";
  EXPECT_TRUE(Registry::Call(*a, "DORewindAllById", std::vector<Value>{std::string("fire")}).ok);
  EXPECT_EQ(Tweens::CountPlaying("fire"), 0);
}

TEST_F(TweenControlTest, DestroyingTheComponentKillsItsTween) {
  GameObject* o = engine->CreateObject("o");
  Add(o, "x", true);
  Frames(1);
  EXPECT_EQ(Tweens::Count("x"), 1);
  // Destroy takes effect with the next frame, hence the step before counting. Count is used
  // because it does not depend on whether the tween is still playing.
  engine->Destroy(o);
  Frames(1);
  EXPECT_EQ(Tweens::Count("x"), 0);
}

}  // namespace
}  // namespace rk::testing
