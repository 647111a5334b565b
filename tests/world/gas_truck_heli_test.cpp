/*
 * Follows a gas truck and a helicopter from their approach, through the cycles in which they throw
 * their load, to the animation whose event knocks them away. The carrier calls its thrower by
 * name, so a registered component that only counts can stand in for the real pool. Each cycle
 * plays an animator state, and once the load is used up a destroy state runs whose final event
 * reaches Destroygastruck. Enabling the object is what resets this sequence, so the fixture
 * switches the carrier off and on after attaching its parts.
 */
#include <gtest/gtest.h>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "world/destroygastruck.h"
#include "world_fixture.h"

namespace rk {

// Stands in for the thrower of cylinders and letters: counts the calls by name.
class TestThrower : public Component {
 public:
  int cylinders = 0;
  int letters = 0;
  void Throwcylinder() { ++cylinders; }
  void ThrowLetter() { ++letters; }
};

// These must be the names the carrier calls, since it reaches the thrower only through them.
RK_REGISTER(TestThrower) {
  r.op("Throwcylinder", &TestThrower::Throwcylinder);
  r.op("ThrowLetter", &TestThrower::ThrowLetter);
}

namespace testing {
namespace {

class CarrierTest : public WorldTest {
 protected:
  // A gas truck or helicopter with four load children, an animator with the states its cycles play and a
  // Destroygastruck receiving the destroy animations' events.
  MoveObject* Carrier(bool heli, float x) {
    MoveObject* m = Loose(heli ? "helicopter" : "gas truck", {x, 0.0f, 0.0f}, [heli](MoveObject& m) {
      m.gastruck = !heli;
      m.Heli = heli;
      m.Heliautolinechange = heli;
      m.switchLine = true;
    });
    GameObject& root = m->gameObject();
    for (int i = 0; i < 4; ++i) {
      GameObject* c = engine->CreateObject("load " + std::to_string(i), &root.transform());
      // The load starts hidden, so whatever is visible later was switched on by the enable step.
      c->SetActive(false);
      m->cylinders.emplace_back(c);
    }
    thrower = root.AddComponent<TestThrower>();
    m->cylinderpool = thrower;
    anim = root.AddComponent<Animator>();
    anim->AddState("default", 1.0f, true);
    // The cycle states last 0.5 s and fall back to "default", which lets the tests tell a running
    // cycle from waiting.
    for (const char* s : {"gastruck", "Helileftturn", "heliright"}) anim->AddState(s, 0.5f).Then("default");
    // The destroy states fire their event at 1.0 s, the very end, so the vehicle stays until the
    // animation has played through.
    anim->AddState("destroytruck", 1.0f).Event(1.0f, "finish");
    anim->AddState("destroytruckleft", 1.0f).Event(1.0f, "finish");
    anim->AddState("helidestroy", 1.0f).Event(1.0f, "finishHeli");
    m->gastankanimater = anim;
    root.AddComponent<Destroygastruck>();
    // The enable step again, now that the load and the animator are in place.
    root.SetActive(false);
    root.SetActive(true);
    return m;
  }
  int Shown(const MoveObject& m) {
    int n = 0;
    for (const Ref<GameObject>& c : m.cylinders) n += c->activeSelf() ? 1 : 0;
    return n;
  }
  TestThrower* thrower = nullptr;
  Animator* anim = nullptr;
};

TEST_F(CarrierTest, TheGasTruckHoldsThirtyAheadAndThrowsFourCylindersThreeSecondsApart) {
  ScrollTexture::scrollSpeed = 7.0f;
  MoveObject* m = Carrier(false, -60.0f);
  EXPECT_EQ(Shown(*m), 4);
  int frames = 0;
  // The limit of 500 frames, or 10 s, turns a truck that never arrives into a failed assertion
  // instead of an endless loop.
  while (m->transform().position().x < -30.0f && frames < 500) {
    Frames(1);
    ++frames;
  }
  ASSERT_LT(frames, 500);
  EXPECT_EQ(anim->currentState(), "default");
  Frames(1);  // at the hold: tyre blast and the first cycle
  EXPECT_EQ(anim->currentState(), "gastruck");
  const float hold = m->transform().position().x;
  std::vector<float> throws;
  float t = 0.0f;
  while (thrower->cylinders < 4 && t < 20.0f) {
    const int before = thrower->cylinders;
    Frames(1);
    t += kDt;
    if (thrower->cylinders > before) throws.push_back(t);
  }
  // The throws are due at 3, 6, 9 and 12 s, and the slack widens from 0.04 s to 0.10 s because
  // each cycle may add a frame.
  ASSERT_EQ(throws.size(), 4u);
  // Each cycle starts in the frame after the previous one ended.
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(throws[i], 3.0f * static_cast<float>(i + 1), static_cast<float>(i + 2) * kDt) << i;
  EXPECT_EQ(Shown(*m), 0);
  EXPECT_NEAR(m->transform().position().x, hold, 1e-4f) << "it holds its distance";
  Frames(2);
  // The side of the road picks the animation: negative z plays destroytruck, anything else
  // destroytruckleft.
  const char* destroy = m->transform().position().z < 0.0f ? "destroytruck" : "destroytruckleft";
  EXPECT_EQ(anim->currentState(), destroy);
  Run(0.5f);
  EXPECT_EQ(anim->currentState(), destroy);
  // If each request restarted the state, its time would stay near zero instead of reaching half a
  // second.
  EXPECT_GT(anim->stateTime(), 0.45f) << "requested each frame, played once";
  Run(0.6f);
  EXPECT_FALSE(m->gameObject().activeSelf()) << "the animation's event knocked it away";
}

TEST_F(CarrierTest, TheHelicopterDropsTheStoredLetterAfterSixteenCycles) {
  store->SetInt("letter", 1);
  ScrollTexture::scrollSpeed = 7.0f;
  MoveObject* m = Carrier(true, -40.0f);
  // The helicopter carries just the letter the store names, so a stored 1 shows child 1 and leaves
  // the other three hidden.
  EXPECT_EQ(Shown(*m), 1);
  EXPECT_TRUE(m->cylinders[1]->activeSelf());
  Run(1.1f);  // 30 units per second: at the hold after a second
  EXPECT_GE(m->transform().position().x, -10.0f);
  // This ends 16.5 s after the start, about 15.5 s into the hold, when the sixteenth one-second
  // cycle is not yet over. The second that follows takes it past 17 s, where the drop is due.
  Run(15.4f);
  EXPECT_EQ(thrower->letters, 0);
  EXPECT_FALSE(m->drop);
  Run(1.0f);
  EXPECT_EQ(thrower->letters, 1);
  EXPECT_TRUE(m->drop);
  EXPECT_EQ(m->no, 16);
  EXPECT_EQ(Shown(*m), 0);
  Run(0.2f);
  EXPECT_EQ(anim->currentState(), "helidestroy");
  Run(1.0f);
  EXPECT_FALSE(m->gameObject().activeSelf());
  // The destroy animation must not lead to a second drop.
  EXPECT_EQ(thrower->letters, 1);
}

TEST_F(CarrierTest, EveryEnableRestartsTheCycleAndShowsTheLoad) {
  MoveObject* m = Carrier(false, -20.0f);
  // At -20 the truck is already past its hold at -30, so cycles begin without an approach, and 4 s
  // is enough for one 3 s throw.
  Run(4.0f);
  EXPECT_GT(m->no, 0);
  EXPECT_LT(Shown(*m), 4);
  m->gameObject().SetActive(false);
  m->gameObject().SetActive(true);
  EXPECT_EQ(m->no, 0);
  EXPECT_EQ(Shown(*m), 4);
  EXPECT_TRUE(anim->enabled());
}

TEST_F(CarrierTest, FinishEventsKnockAwayTheVehicleAboveThem) {
  pool->AddKind(Car("gas truck", [](MoveObject& m) { m.gastruck = true; }));
  Frames(1);
  MoveObject* m = Take();
  GameObject* part = engine->CreateObject("animated part", &m->transform());
  auto* receiver = part->AddComponent<Destroygastruck>();
  // The receiver sits on a child, so it has to look up the hierarchy to find the vehicle it knocks
  // away.
  receiver->finish();
  EXPECT_TRUE(m->flying()) << "the pooled gas truck's knock-away flight";
  MoveObject* heli = Take();
  GameObject* heliPart = engine->CreateObject("animated part", &heli->transform());
  // This copy is a gas truck too: the helicopter's event acts on whichever vehicle is above the
  // receiver.
  heliPart->AddComponent<Destroygastruck>()->finishHeli();
  EXPECT_TRUE(heli->flying());
}

}  // namespace
}  // namespace testing
}  // namespace rk
