/*
 * Exercises the motion of traffic, scenery, road pieces and the truck along x, where ahead is -x
 * and falling back towards the player is +x. Flags on the object select its multiple of the static
 * ScrollTexture::scrollSpeed, of its own randomSpeed, or of both. Objects come from the pool
 * through Take or stand alone through Loose, and a first frame normally lets their start step
 * finish before a test records positions or changes flags. Later tests follow what the motion
 * leads to: parking, reacting to a vehicle ahead, passing on a push and the truck's end.
 */
#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

class MotionTest : public WorldTest {};

// One row of the motion table. The shift expected in a frame is the rate times kDt, multiplied by
// randomSpeed and by the run speed where the two flags ask for it; scenery at run speed 4 moves 6
// x 0.02 x 4 = 0.48.
struct MotionCase {
  const char* kind;
  std::function<void(MoveObject&)> setup;
  float yaw;                     // degrees about the vertical
  float expected_dx_per_second;  // in units of randomSpeed (or plain units when fixed is set)
  bool times_random_speed;
  bool times_run_speed;
};

TEST_F(MotionTest, EachKindMovesAtItsMultipleOfTheRunSpeed) {
  const MotionCase cases[] = {
      {"lane vehicle", [](MoveObject&) {}, 0.0f, 1.0f, true, true},
      {"oncoming vehicle", [](MoveObject& m) { m.sameDirection = false; }, 180.0f, 3.5f, true, true},
      {"pushed vehicle", [](MoveObject& m) { m.Iscollide = true; }, 0.0f, -8.0f, true, false},
      {"scenery", [](MoveObject& m) { m.car = false; }, 0.0f, 6.0f, false, true},
      {"road piece",
       [](MoveObject& m) {
         m.car = false;
         m.Road = true;
       },
       0.0f, 6.0f, false, true},
      {"released truck",
       [](MoveObject& m) {
         m.car = false;
         m.Truck = true;
       },
       0.0f, -1.0f, true, true},
  };
  ScrollTexture::scrollSpeed = 4.0f;
  float z = -40.0f;
  for (const MotionCase& c : cases) {
    // Every case gets its own z, from -30 to 20 in steps of 10, so that no object finds another
    // ahead of it and changes its speed.
    MoveObject* m = Loose(c.kind, {-50.0f, 0.0f, z += 10.0f}, c.setup);
    m->transform().setEulerAngles({0.0f, c.yaw, 0.0f});
    // The start step draws randomSpeed, so position and speed are read only after this frame;
    // values read earlier would not belong to the frame being measured.
    Frames(1);
    const float x0 = m->transform().position().x;
    const float speed = m->randomSpeed;
    Frames(1);
    float expected = c.expected_dx_per_second * kDt;
    if (c.times_random_speed) expected *= speed;
    if (c.times_run_speed) expected *= 4.0f;
    EXPECT_NEAR(m->transform().position().x - x0, expected, 1e-4f) << c.kind;
  }
}

TEST_F(MotionTest, PastXFifteenPooledCopiesAreParkedOthersDeactivatedRoadsStay) {
  pool->AddKind(Car());
  Frames(1);
  ScrollTexture::scrollSpeed = 7.0f;
  MoveObject* pooled = Take();
  MoveObject* loose = Loose("loose", {0.0f, 0.0f, 20.0f});
  MoveObject* road = Loose("road", {0.0f, 0.0f, -20.0f}, [](MoveObject& m) {
    m.car = false;
    m.Road = true;
  });
  Frames(1);
  for (MoveObject* m : {pooled, loose, road}) {
    glm::vec3 p = m->transform().position();
    // One frame at run speed 7 is enough to pass 15 from here: a vehicle with randomSpeed 2.5
    // moves 2.5 x 7 x 0.02 = 0.35, and the road 0.84.
    p.x = 14.9f;
    m->transform().setPosition(p);
  }
  Frames(1);
  EXPECT_FALSE(pooled->gameObject().activeSelf());
  EXPECT_EQ(Storage().size(), 1u) << "parked in the frame it passed x = 15";
  EXPECT_FALSE(loose->gameObject().activeSelf());
  EXPECT_TRUE(road->gameObject().activeSelf());
  EXPECT_EQ(pool->madeCount(), 1) << "recycled, not destroyed";
}

TEST_F(MotionTest, SomethingCloseAheadMakesAVehicleFallBackFasterForGood) {
  // With the run speed at zero the vehicles stand still, so the gap of 14 lasts and the speed gain
  // can be measured alone.
  ScrollTexture::scrollSpeed = 0.0f;
  MoveObject* rear = Loose("rear", {-20.0f, 0.0f, 0.0f});
  Loose("front", {-34.0f, 0.0f, 0.0f});  // 14 ahead: inside the 15-unit look-ahead
  MoveObject* lone = Loose("lone", {-20.0f, 0.0f, 10.0f});
  Frames(1);
  const float rear0 = rear->randomSpeed, lone0 = lone->randomSpeed;
  Frames(10);
  // The gain is 1 per second, so ten frames of 0.02 s add 0.2 to randomSpeed.
  EXPECT_NEAR(rear->randomSpeed - rear0, 10 * kDt, 1e-4f);
  EXPECT_FLOAT_EQ(lone->randomSpeed, lone0);
}

TEST_F(MotionTest, AVehicleLeftOutOfTheLayerMaskIsNotSeenAhead) {
  // The mask holds layer 3 alone. The vehicle in front is only 10 units away, well within the
  // look-ahead, so the mask is what keeps it from being noticed.
  MoveObject* rear = Loose("rear", {-20.0f, 0.0f, 0.0f}, [](MoveObject& m) { m.layerMask = 1 << 3; });
  Loose("front", {-30.0f, 0.0f, 0.0f});
  Frames(1);
  const float s0 = rear->randomSpeed;
  Frames(5);
  EXPECT_FLOAT_EQ(rear->randomSpeed, s0);
}

TEST_F(MotionTest, APushedVehicleShootsAheadForOneSecondAndPassesThePushOn) {
  ScrollTexture::scrollSpeed = 7.0f;
  MoveObject* pushed = Loose("pushed", {-20.0f, 0.0f, 0.0f});
  // The gap of 40 must shrink to 15 while the push lasts. The pushed vehicle goes ahead at about
  // 22 per second and this one falls back at about 19, so the 25 units are covered in some 0.6 s.
  MoveObject* front = Loose("front", {-60.0f, 0.0f, 0.0f});
  Frames(1);
  pushed->Iscollide = true;
  int frames_ahead = 0;
  // The flag clears itself after a second, about 50 frames; the limit of 100 ends the loop if it
  // does not.
  for (int i = 0; i < 100 && pushed->Iscollide; ++i) {
    const float x0 = pushed->transform().position().x;
    Frames(1);
    if (pushed->transform().position().x < x0) ++frames_ahead;
  }
  EXPECT_FALSE(pushed->Iscollide);
  EXPECT_NEAR(frames_ahead * kDt, 1.0f, 2.5f * kDt) << "the first timer started clears the flag";
  // Shooting ahead at 8 x ~2.75 units per second for a second, it closed in on the vehicle 40 ahead,
  // which took the push once within 15 units.
  EXPECT_TRUE(front->Iscollide);
  const float x0 = pushed->transform().position().x;
  Frames(1);
  EXPECT_GT(pushed->transform().position().x, x0) << "back to falling towards the player";
}

TEST_F(MotionTest, APushIsClearedByRevertcollisionAndDoesNotOutliveAParking) {
  pool->AddKind(Car());
  Frames(1);
  MoveObject* m = Take();
  m->Iscollide = true;
  Frames(2);
  m->Revertcollision();
  EXPECT_FALSE(m->Iscollide);
  m->Iscollide = true;
  Frames(2);
  m->Adtostorage();
  // The pool holds one kind and one parked copy, so the same object must come back, and with it
  // any flag that parking had failed to reset.
  ASSERT_EQ(Take(), m);
  EXPECT_FALSE(m->Iscollide);
}

TEST_F(MotionTest, TheReleasedTruckSmashesTrafficAheadAndIsGoneAfterFiveSeconds) {
  pool->AddKind(Car());
  ScrollTexture::scrollSpeed = 1.0f;
  Frames(1);
  MoveObject* near = Take();
  MoveObject* far = Take();
  near->transform().setPosition({-28.0f, 0.0f, 0.0f});  // 8 ahead of the truck
  // It is as near in x as the first one, so only its distance of 10 in z spares it.
  far->transform().setPosition({-28.0f, 0.0f, 10.0f});  // another lane
  MoveObject* truck = Loose("truck", {-20.0f, 0.0f, 0.0f}, [](MoveObject& m) {
    m.car = false;
    m.Truck = true;
  });
  Frames(2);
  EXPECT_TRUE(near->flying());
  EXPECT_FALSE(far->flying());
  // Two frames have already passed, so the truck is checked at about 4.94 s and again at about
  // 5.14 s, on either side of its five seconds.
  Run(4.9f);
  EXPECT_TRUE(truck->gameObject().activeSelf());
  Run(0.2f);
  EXPECT_FALSE(truck->gameObject().activeSelf());
  EXPECT_FALSE(truck->Truck);
}

TEST_F(MotionTest, CreationStoresLetterOnceAndTakesTheOwnCollider) {
  EXPECT_FALSE(store->HasKey("letter"));
  MoveObject* m = Loose("a", {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(store->GetInt("letter", -1), 0);
  EXPECT_EQ(m->colider.get(), m->GetComponent<Collider>());
  // A value other than the initial 0 shows that creating a second object writes the key only when
  // it is missing and keeps a stored count.
  store->SetInt("letter", 2);
  Loose("b", {0.0f, 0.0f, 10.0f});
  EXPECT_EQ(store->GetInt("letter"), 2);
}

TEST_F(MotionTest, RegisteredByTheirGameNames) {
  // Lookup is by text, so renaming a member in C++ without keeping its registered name breaks
  // whatever reaches it that way; the lists below pin those names, odd spellings included.
  const TypeInfo* t = Registry::Find("MoveObject");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"car", "Collectable", "sameDirection", "poolID", "nearMiss", "Iscollide", "TruckUfo",
                        "gastruckautolinechange", "colider", "cylinders", "no", "randomSpeed", "movespeed"})
    EXPECT_NE(t->FindField(f), nullptr) << f;
  for (const char* op : {"Move", "Adtostorage", "AfterColision", "canSwitchLine", "OtherLine", "SwitchLine",
                         "gastrucklinechange", "Helilinechange", "DropLetter", "DestroyTruck",
                         "Iscollidefalse", "Tyreblast", "Revertcollision"})
    EXPECT_NE(t->FindOperation(op), nullptr) << op;
  const TypeInfo* s = Registry::Find("ScrollTexture");
  ASSERT_NE(s, nullptr);
  ScrollTexture::scrollSpeed = 3.0f;
  // scrollSpeed is static, so it is read without an object, and the result must show the value
  // just assigned in C++.
  const MemberResult got = Registry::Get(nullptr, *s, "scrollSpeed");
  ASSERT_TRUE(got.ok) << got.error;
  EXPECT_EQ(std::get<float>(got.value), 3.0f);
}

}  // namespace
}  // namespace rk::testing
