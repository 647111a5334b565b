/*
 * Checks what becomes of colliders, bodies and pairs when the physics world is created late,
 * destroyed early, refilled by a scene load or too small. The tests replace the fixture's world or
 * reload a scene, then judge the result by the world's counts, ray casts and recorded callbacks. A
 * world is removed from the engine before it is destroyed, and added to the engine after it is
 * created.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace rk::testing {
namespace {

class WorldLifecycleTest : public PhysicsTest {};

TEST_F(WorldLifecycleTest, AWorldCreatedLaterTakesOverTheEnabledColliders) {
  // Removal comes first, since the engine was given a plain pointer that would dangle after the
  // reset.
  engine->RemoveSystem(world.get());
  world.reset();
  EXPECT_EQ(PhysicsWorld::current(), nullptr);
  GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(2.0f), true);
  Box("off", {3, 0, 0})->GetComponent<BoxCollider>()->setEnabled(false);
  GameObject* crate = Box("crate", {0, 5, 0});
  crate->AddComponent<Rigidbody>();
  Record(volume);
  EXPECT_FALSE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f)) << "no world, no hits";
  Step();

  world = std::make_unique<PhysicsWorld>();
  engine->AddSystem(world.get());
  EXPECT_EQ(PhysicsWorld::current(), world.get());
  // The volume and the crate; the disabled box is not counted.
  EXPECT_EQ(world->stats().colliders, 2);
  EXPECT_EQ(world->stats().bodies, 1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 0, 0}, {1, 0, 0}, 10.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, volume);
  // The crate ends near y = 0, still within the volume, so an Enter is due but no Exit.
  Step(50);  // about 5 m of fall
  EXPECT_EQ(Take(), (Lines{"volume:Enter:crate"}));
}

TEST_F(WorldLifecycleTest, TheWorldMayGoBeforeTheObjects) {
  GameObject* volume = Box("volume", {0, 0, 0}, glm::vec3(2.0f), true);
  GameObject* mover = Box("mover", {0, 0, 0});
  mover->AddComponent<Rigidbody>()->isKinematic = true;
  Record(volume);
  Step();
  EXPECT_EQ(Take(), (Lines{"volume:Enter:mover"}));
  engine->RemoveSystem(world.get());
  world.reset();
  // With the world gone, switching and destroying the mover must not reach for it, and the pair
  // that was open sends no Exit.
  mover->SetActive(false);
  mover->SetActive(true);
  engine->DestroyImmediate(mover);
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(WorldLifecycleTest, ASceneLoadEndsEveryPairAndLeavesTheWorldEmpty) {
  SceneManager::Register(7, "PhysicsScene", [](Engine& e) {
    GameObject* volume = e.CreateObject("volume");
    auto* c = volume->AddComponent<BoxCollider>();
    c->isTrigger = true;
    c->size = glm::vec3(2.0f);
    e.CreateObject("mover")->AddComponent<SphereCollider>();
  });
  ASSERT_TRUE(engine->LoadSceneNow(7));
  Step();
  EXPECT_EQ(world->stats().pairs, 1);
  ASSERT_TRUE(engine->LoadSceneNow(7));
  // The old scene's pair is gone and the new objects overlap, but a pair only counts once a step
  // has found it. The two colliders are the new scene's.
  EXPECT_EQ(world->stats().pairs, 0);
  EXPECT_EQ(world->stats().colliders, 2);
  Step();
  EXPECT_EQ(world->stats().pairs, 1);
}

TEST_F(WorldLifecycleTest, ShapesBeyondTheBroadphaseCapacityAreLeftOutNotFatal) {
  engine->RemoveSystem(world.get());
  world.reset();
  PhysicsOptions small;
  small.maxObjects = 16;
  world = std::make_unique<PhysicsWorld>(small);
  engine->AddSystem(world.get());
  GameObject* first = Box("first", {2, 0, 0}, glm::vec3(1.0f), true);
  Record(first);
  // With the first box, these 20 already exceed the 16 places, so the late one finds none. They
  // stand 3 m apart along z, away from the ray on the x axis.
  for (int i = 0; i < 20; ++i) Box("extra", {2, 0, 10.0f + static_cast<float>(i) * 3.0f});
  GameObject* late = Box("late", {2, 0, 0});
  late->AddComponent<Rigidbody>()->isKinematic = true;
  Step();
  EXPECT_TRUE(log::contains("left out"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 10.0f, Physics::AllLayers, hit));
  EXPECT_EQ(hit.gameObject, first);
  EXPECT_TRUE(Take().empty()) << "the late box is not in the world";
  // Removing an object that never got a place must work too, as must the step after it.
  engine->DestroyImmediate(late);
  Step();
}

}  // namespace
}  // namespace rk::testing
