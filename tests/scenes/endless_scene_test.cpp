/*
 * Starts scene 3 without a window and checks the scene as built, then how it behaves over time.
 * The tests reach its objects through the static instance pointers or a search by type, change
 * them directly, step the game by whole frames and read the result. Waits are counted in frames at
 * 60 to the second, so several of them depend on the countdown of 4 s and on how long a message
 * stays up. Positions follow one layout: lanes lie along z, and traffic starts far out on negative
 * x.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "presentation/boost_blur.h"
#include "presentation/cameeffect.h"
#include "scenes/endless_scene_helpers.h"
#include "support/game_harness.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {
namespace {

// The harness is a member, so a new game is started for each test and ends with it.
class EndlessSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.started()); }
  // The count must not be negative: the cast would turn it into an enormous number of frames.
  void Frames(int n) { game_.Frames(static_cast<uint64_t>(n)); }
  Engine& engine() { return game_.engine(); }

  support::GameHarness game_{support::HeadlessOptions("", "3")};
};

TEST_F(EndlessSceneTest, HoldsWhatTheRunNeeds) {
  Frames(1);  // the pool makes its parked copies before its first frame
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 3);
  CarSpawner* spawner = CarSpawner::instance;
  ASSERT_NE(spawner, nullptr);
  // Five lane markers 2.68 apart, centre lane at z = 0, shared by the spawner and the rickshaw.
  ASSERT_EQ(spawner->candidates.size(), 5u);
  // The order matters beyond this test, since a lane number is an index into it: lane 1 is z =
  // -2.68, where the placer test expects its bus.
  const float lanes[] = {-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};
  for (size_t i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(spawner->candidates[i]->transform().position().z, lanes[i]);
  const glm::vec3 points[] = {spawner->carSpawnPos1, spawner->carSpawnPos2, spawner->carSpawnPos3,
                              spawner->carSpawnPos4, spawner->carSpawnPos5};
  for (size_t i = 0; i < 5; ++i) {
    // Each of the five spawn points lies at the same distance up the road and differs from the
    // others only in its lane.
    EXPECT_FLOAT_EQ(points[i].x, -150.0f);
    EXPECT_FLOAT_EQ(points[i].z, lanes[i]);
  }

  CarControls* car = CarControls::instance;
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->gameObject().tag, "Player");
  EXPECT_EQ(car->candidates.size(), 5u);
  EXPECT_NE(car->transform().Find("car mesh"), nullptr);
  std::vector<BoxCollider*> boxes;
  car->gameObject().GetComponents<BoxCollider>(boxes);
  ASSERT_EQ(boxes.size(), 2u);
  // One box is a trigger and the other is solid. Comparing them for inequality accepts either
  // order of the two components.
  EXPECT_NE(boxes[0]->isTrigger, boxes[1]->isTrigger);
  EXPECT_TRUE(car->target && car->Vibrater && car->Rikshawbody && car->LayerToAnimate != 0);

  ObjectPool* pool = engine().FindObjectOfType<ObjectPool>();
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->cars.size(), 27u);
  // Every kind is a pooled mover with a collider the forward ray sees.
  for (poolObject& kind : pool->cars) {
    // Guards the front() below, and requires that each kind has at least one copy parked after the
    // first frame.
    ASSERT_FALSE(kind.storage.empty());
    GameObject* copy = kind.storage.front().get();
    const MoveObject* m = copy->GetComponent<MoveObject>();
    ASSERT_NE(m, nullptr) << copy->name;
    EXPECT_TRUE(m->IsAdtoStorage) << copy->name;
    std::vector<BoxCollider*> shapes;
    // Parked copies are switched off, so their colliders turn up only when inactive objects are
    // included.
    copy->GetComponentsInChildren<BoxCollider>(shapes, /*include_inactive=*/true);
    ASSERT_FALSE(shapes.empty()) << copy->name;
    // LayerToAnimate is a bit mask with one bit for each layer. A collider on layer 8 needs bit 1
    // << 8 = 256 set in it; a result of 0 would mean that the mask leaves out the layer of this
    // kind.
    EXPECT_NE(car->LayerToAnimate & (1 << shapes.front()->gameObject().layer), 0) << copy->name;
  }
  // The kinds are the data's, in its order, found by name.
  ASSERT_NE(pool->Kind("ContructionArea"), nullptr);
  // Comparing addresses shows that Kind returns the pool's own entry and not a copy, and fixes its
  // place as the eleventh in the list. Inserting a kind before it shifts this index.
  EXPECT_EQ(pool->Kind("ContructionArea"), &pool->cars[10]);
  EXPECT_EQ(pool->Kind("Train crossing")->prewarm, 3);
  EXPECT_EQ(pool->Kind("saloon black")->prewarm, 6);
  EXPECT_EQ(pool->Kind("no such kind"), nullptr);

  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  ASSERT_NE(gm, nullptr);
  EXPECT_TRUE(gm->gameUI && gm->optionsPanel && gm->revivepanel && gm->loading && gm->Taptoplayscreen &&
              gm->gameOverPanel && gm->Rateus && gm->Train && gm->trainwaring && gm->conswarning &&
              gm->LEFT && gm->RIGHT && gm->countDownText && gm->distanceText && gm->fuelvalue &&
              gm->coinstext && gm->boosttext && gm->Totalrewardtxt && gm->Gamerewardtxt && gm->playercamera &&
              gm->Road && gm->CollectableContainer && gm->countersound);
  EXPECT_EQ(gm->letters.size(), 3u);
  EXPECT_EQ(gm->qualitybtn.size(), 3u);
}

TEST_F(EndlessSceneTest, TheCameraRigFollowsTheRickshawInTheMiddleLanesOnly) {
  Cameeffect* rig = engine().FindObjectOfType<Cameeffect>();
  ASSERT_NE(rig, nullptr);
  // The spawner's camera is the run camera, on the rig that the finish cut-scene switches over.
  ASSERT_TRUE(CarSpawner::instance && CarSpawner::instance->Cam);
  // The camera has to be a direct child of the rig, so that it moves along when the rig follows
  // the rickshaw or plays its finish tween.
  EXPECT_EQ(CarSpawner::instance->Cam->transform().parent(), &rig->transform());
  EXPECT_NE(CarSpawner::instance->Cam->GetComponent<BoostBlur>(), nullptr);
  Transform& player = CarControls::instance->transform();
  // Five seconds take the run past the countdown and give the rig time to settle at its target
  // distance and height.
  Frames(300);
  const glm::vec3 p = rig->transform().position();
  EXPECT_NEAR(p.x, Endlessgameplaymanger::instance->targetdis, 1e-2f);
  EXPECT_NEAR(p.y, Endlessgameplaymanger::instance->camtargetheight, 1e-2f);
  player.setPosition({player.position().x, 0.0f, 2.68f});
  // The rig gets two seconds to come over to the new lane; the check then allows it to be a
  // hundredth off.
  Frames(120);
  EXPECT_NEAR(rig->transform().position().z, 2.68f, 1e-2f);
  // In an outer lane the rig keeps its z.
  player.setPosition({player.position().x, 0.0f, 5.36f});
  // The rickshaw now stands at z = 5.36 and the rig has as long as before to follow. The expected
  // value below is still 2.68, the last middle lane it was in.
  Frames(120);
  EXPECT_NEAR(rig->transform().position().z, 2.68f, 1e-2f);
}

TEST_F(EndlessSceneTest, TheEndCutSceneStopsTheRigFollowingAndPlaysItsFinishTween) {
  Cameeffect* rig = engine().FindObjectOfType<Cameeffect>();
  ASSERT_NE(rig, nullptr);
  Frames(10);
  // Shows that the tween does not play by itself, so the one counted below was started by the
  // cut-scene.
  EXPECT_EQ(Tweens::CountPlaying("finish", &rig->gameObject()), 0);
  Endlessgameplaymanger::instance->endcutscene();
  // The follower has to be off during the cut-scene: it also sets the rig's position and would
  // work against the tween.
  EXPECT_FALSE(rig->enabled());
  EXPECT_EQ(Tweens::CountPlaying("finish", &rig->gameObject()), 1);
  const glm::vec3 before = rig->transform().position();
  Frames(60);
  EXPECT_NE(rig->transform().position(), before) << "the finish tween moves the rig";
}

TEST_F(EndlessSceneTest, AFlashedMessageHidesItselfAndTheSceneTrainStartsAgainFromItsPlace) {
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  Frames(250);  // the messages live in the game UI, shown at 4 s
  gm->Trainmessage();
  Frames(1);
  EXPECT_TRUE(gm->trainwaring->activeSelf());
  // 2.1 * 60 gives 126 frames, which with the one above makes 127 since the message was shown.
  Frames(static_cast<int>(2.1 * 60));
  EXPECT_FALSE(gm->trainwaring->activeSelf());

  GameObject* train = gm->Train.get();
  // Read before the train is first enabled, so this is the place the scene gave it.
  const float start = train->transform().position().x;
  // The speeds are set by hand so that the train gets past the rickshaw within the five seconds
  // below.
  ScrollTexture::scrollSpeed = 7.0f;
  CarControls::instance->highSpeed = 7;
  CarControls::instance->israycast = false;  // the rickshaw lets it pass
  gm->TrainEnabler();
  Frames(60 * 5);
  EXPECT_FALSE(train->activeSelf());  // behind the rickshaw it was switched off
  // No frame runs between this call and the position check. The train must therefore be back at
  // its start as soon as it is enabled, before it has moved again.
  gm->TrainEnabler();
  EXPECT_TRUE(train->activeSelf());
  EXPECT_FLOAT_EQ(train->transform().position().x, start);
}

TEST_F(EndlessSceneTest, ThePlacerPutsAParkedCopyInALane) {
  Frames(1);
  TrafficPlacer* placer = engine().FindObjectOfType<TrafficPlacer>();
  ASSERT_NE(placer, nullptr);
  ObjectPool* pool = engine().FindObjectOfType<ObjectPool>();
  poolObject* bus = pool->Kind("bus orange");
  ASSERT_NE(bus, nullptr);
  // Counted beforehand because placing takes a copy out of the storage: the size must drop by
  // exactly one, which shows that a parked copy was used.
  const size_t parked = bus->storage.size();
  placer->PlaceOncoming("bus orange", 1, -60.0f);
  ASSERT_EQ(bus->storage.size(), parked - 1);
  std::vector<MoveObject*> movers;
  engine().FindObjectsOfType<MoveObject>(movers);
  const MoveObject* placed = nullptr;
  // The parked copies carry the same name, so the active state is what tells the placed bus from
  // them.
  for (const MoveObject* m : movers)
    if (m->gameObject().name == "bus orange(Clone)" && m->gameObject().activeSelf()) placed = m;
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->sameDirection);
  // The position can be compared this closely because no frame has run since the bus was placed.
  EXPECT_FLOAT_EQ(placed->transform().position().x, -60.0f);
  EXPECT_FLOAT_EQ(placed->transform().position().z, -2.68f);
  // Unknown kinds and lanes place nothing.
  placer->Place("bus purple", 1, -60.0f);
  // Lanes are numbered 0 to 4, so 7 is outside them. The storage has to stay at parked - 1: a
  // refused call must not use up a copy either.
  placer->Place("bus orange", 7, -60.0f);
  EXPECT_EQ(bus->storage.size(), parked - 1);
}

}  // namespace
}  // namespace rk
