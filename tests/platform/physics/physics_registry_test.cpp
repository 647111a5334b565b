/*
 * Reads and writes collider and rigidbody settings by string name through the registry, then takes
 * a physics step to show that collider values written this way reach the simulation.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class PhysicsRegistryTest : public PhysicsTest {};

TEST_F(PhysicsRegistryTest, ColliderAndBodyFieldsAreReachableByName) {
  GameObject* zone = Box("zone", {0, 0, 0});
  auto* box = zone->GetComponent<BoxCollider>();
  EXPECT_TRUE(Registry::Set(box, *Registry::Of(*box), "isTrigger", true).ok);
  EXPECT_TRUE(Registry::Set(box, *Registry::Of(*box), "size", glm::vec3(6.0f)).ok);
  EXPECT_TRUE(box->isTrigger);
  EXPECT_EQ(box->size, glm::vec3(6.0f));
  EXPECT_EQ(std::get<bool>(Registry::Get(box, *Registry::Of(*box), "enabled").value), true);
  EXPECT_FALSE(Registry::Set(box, *Registry::Of(*box), "enabled", false).ok)
      << "enabled is read-only by name";

  // The ball spans x 2 to 3: outside the default 1 m box, which ends at 0.5, but inside the 6 m
  // one, which ends at 3.
  GameObject* ball = Ball("ball", {2.5f, 0, 0});
  auto* sphere = ball->GetComponent<SphereCollider>();
  EXPECT_EQ(std::get<float>(Registry::Get(sphere, *Registry::Of(*sphere), "radius").value), 0.5f);
  EXPECT_TRUE(Registry::Set(sphere, *Registry::Of(*sphere), "center", glm::vec3(0, 1, 0)).ok);
  // The recorder has to be on the zone before the step, or the enter event goes unrecorded.
  Record(zone);
  Step();
  EXPECT_EQ(Take(), (Lines{"zone:Enter:ball"})) << "the new size reaches the ball";

  auto* rb = ball->AddComponent<Rigidbody>();
  const TypeInfo& type = *Registry::Of(*rb);
  EXPECT_TRUE(Registry::Set(rb, type, "isKinematic", true).ok);
  // The enum goes in as a plain int and reads back from the field as the enum value.
  EXPECT_TRUE(Registry::Set(rb, type, "constraints", static_cast<int>(RigidbodyConstraints::FreezeAll)).ok);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeAll);
  EXPECT_TRUE(Registry::Set(rb, type, "velocity", glm::vec3(1, 2, 3)).ok);
  // An int is accepted for this float field and converted, 3 becoming 3.0f.
  EXPECT_TRUE(Registry::Set(rb, type, "mass", 3).ok);
  EXPECT_EQ(rb->mass, 3.0f);
  for (const char* f : {"drag", "angularDrag", "useGravity", "angularVelocity"})
    EXPECT_TRUE(Registry::Get(rb, type, f).ok) << f;
}

}  // namespace
}  // namespace rk::testing
