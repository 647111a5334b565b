/*
 * Tests the pool that throws cylinders and letters from a fixed place, calling its operations by
 * name through the Registry. Copies are made ahead and thrown again once inactive; a destroyed one
 * is replaced, and another is added when all are in flight. Cylinders move with the shared
 * scrollSpeed, while a letter flies ahead, turns and comes back at its own Speed. The stored
 * "letter" number decides which letter is thrown.
 */
#include "world/cylinder_pool.h"

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

// One builder serves both kinds: the flag decides whether the object moves as a cylinder or as a
// letter.
ObjectTemplate Thrown(std::string name, bool cylinder) {
  return {std::move(name), [cylinder](GameObject& root) {
            if (cylinder)
              root.AddComponent<Cylindermovement>();
            else
              root.AddComponent<LetterControl>();
          }};
}

class CylinderPoolTest : public WorldTest {
 protected:
  // Two cylinders and one copy of each letter are few enough for the tests to reach both reuse and
  // growth.
  CylinderPool* MakePool(glm::vec3 at = {-40, 0, 2}) {
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("thrower");
    o->transform().setPosition(at);
    CylinderPool* p = o->AddComponent<CylinderPool>();
    p->cylinderCopies = 2;
    p->letterCopies = 1;
    p->cylindertemplate = Thrown("cylinder", true);
    for (int l = 0; l < CylinderPool::kLetters; ++l)
      p->Lettertemplate.push_back(Thrown("letter " + std::to_string(l), false));
    return p;
  }
  // A destroyed copy leaves an empty Ref in the list, so the pointer is tested before the object
  // is asked.
  static int Active(const std::vector<Ref<GameObject>>& copies) {
    int n = 0;
    for (const Ref<GameObject>& r : copies)
      if (r.get() && r->activeSelf()) ++n;
    return n;
  }
};

TEST_F(CylinderPoolTest, ACylinderRidesAtTheRunSpeedAndIsReusedOncePastTheRickshaw) {
  CylinderPool* p = MakePool();
  Frames(1);
  ASSERT_EQ(p->cylinders().size(), 2u);
  ScrollTexture::scrollSpeed = 10.0f;
  Registry::Call(*p, "Throwcylinder");
  GameObject* c = p->cylinders()[0].get();
  EXPECT_EQ(Active(p->cylinders()), 1);
  EXPECT_FLOAT_EQ(c->transform().position().z, 2.0f);
  Frames(50);  // 1 s
  // 40 - 10 x 1 s leaves -30; the slack is a little more than one frame's 0.2 units.
  EXPECT_NEAR(c->transform().position().x, -30.0f, 0.25f);
  // Six more seconds would take it to about x = 30, well past the place where it is put away.
  Frames(300);
  EXPECT_FALSE(c->activeSelf());
  Registry::Call(*p, "Throwcylinder");
  EXPECT_EQ(p->cylinders()[0].get(), c);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FLOAT_EQ(c->transform().position().x, -40.0f);
  EXPECT_EQ(p->cylinders().size(), 2u);
  // The speed is static and would otherwise carry over into later tests.
  ScrollTexture::scrollSpeed = 0.0f;
}

TEST_F(CylinderPoolTest, ACylinderTakenByTheRickshawIsMadeAgainWhenAllAreInFlight) {
  CylinderPool* p = MakePool();
  Frames(1);
  Registry::Call(*p, "Throwcylinder");
  Registry::Call(*p, "Throwcylinder");
  engine->Destroy(p->cylinders()[0].get());
  Frames(1);
  Registry::Call(*p, "Throwcylinder");
  EXPECT_EQ(Active(p->cylinders()), 2);
  // The new cylinder took the destroyed one's slot, so the list has not grown.
  EXPECT_EQ(p->cylinders().size(), 2u);
  Registry::Call(*p, "Throwcylinder");
  // Both are in flight now, so this throw has to add a third.
  EXPECT_EQ(Active(p->cylinders()), 3);
}

TEST_F(CylinderPoolTest, TheLetterThrownIsTheOneTheStoreNumbersAndNoneOutsideZeroToTwo) {
  CylinderPool* p = MakePool();
  Frames(1);
  struct Case {
    int stored;
    int thrown;  // -1: none
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, -1}, Case{-1, -1}, Case{100, -1}}) {
    // Letters from the round before are switched off first, or they would count as thrown in this
    // one.
    for (int l = 0; l < CylinderPool::kLetters; ++l)
      for (const Ref<GameObject>& r : p->letters(l)) r->SetActive(false);
    store->SetInt("letter", c.stored);
    Registry::Call(*p, "ThrowLetter");
    for (int l = 0; l < CylinderPool::kLetters; ++l)
      EXPECT_EQ(Active(p->letters(l)), l == c.thrown ? 1 : 0) << "stored " << c.stored << ", letter " << l;
  }
}

TEST_F(CylinderPoolTest, ALetterFliesAheadTurnsAtMinusFiftyAndIsDoneOncePastTheStopDistance) {
  CylinderPool* p = MakePool({-45, 0, 0});
  Frames(1);
  store->SetInt("letter", 0);
  Registry::Call(*p, "ThrowLetter");
  GameObject* o = p->letters(0)[0].get();
  LetterControl* l = o->GetComponent<LetterControl>();
  l->Speed = 10.0f;
  l->Stopdistance = 5.0f;
  // From -45 at 10 units a second, 0.5 s reaches the turning point; the five extra frames leave
  // room for the turn itself.
  Frames(25);  // 0.5 s: at -50
  Frames(5);
  EXPECT_TRUE(l->Moveforword);
  EXPECT_FALSE(l->MoveReverse);
  EXPECT_GT(o->transform().position().x, -51.0f);
  // About 50 units back from -50 is still short of the stop distance of 5, so the letter must be
  // active.
  Frames(250);  // 5 s back: near 0
  EXPECT_TRUE(o->activeSelf());
  // Two more seconds add 20 units and carry it past 5.
  Frames(100);
  EXPECT_FALSE(o->activeSelf());
  Registry::Call(*p, "ThrowLetter");
  // There is one copy of this letter, so the same object is thrown again, and its direction flags
  // must be back at the outward flight.
  EXPECT_TRUE(l->MoveReverse);
  EXPECT_FALSE(l->Moveforword);
}

}  // namespace
}  // namespace rk::testing
