/*
 * Checks how coin carriers are put on the road one at a time, and how their coins are restored and
 * pulled by the magnet. The spawner makes one copy per template and steps through them by index,
 * going on only when the last one has left the road. The stored "Multiplayer" value selects the
 * mode, so the tests set it before they build a spawner. CarControls::instance is static state:
 * the tests that set it clear it again before they end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "world/coin.h"
#include "world/collectable_spawner.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

// A carrier: a road mover (no vehicle) with two coins under it, one of them at the carrier's origin.
ObjectTemplate CoinCarrier(std::string name) {
  // The coins are children of the carrier, so they ride, switch off and come back with it. The one
  // at local zero matters later, since zero must count as a real place to restore.
  return {std::move(name), [](GameObject& root) {
            auto* m = root.AddComponent<MoveObject>();
            m->car = false;
            m->IsAdtoStorage = true;
            for (const float x : {0.0f, -3.0f}) {
              GameObject* c = root.engine().CreateObject("coin", &root.transform());
              c->tag = pickup_tags::kCoin;
              c->transform().setLocalPosition({x, 0.0f, 0.0f});
              BoxCollider* box = c->AddComponent<BoxCollider>();
              box->isTrigger = true;
              Coin* coin = c->AddComponent<Coin>();
              coin->rend = c->AddComponent<MeshRenderer>();
              coin->magnetEffectDistance = 10.0f;
            }
          }};
}

class CollectablesTest : public WorldTest {
 protected:
  CollectableSpawener* MakeSpawner(int templates, glm::vec3 a = {-100, 0, -2}, glm::vec3 b = {-100, 0, 0},
                                   glm::vec3 c = {-100, 0, 2}) {
    // The templates, points and waits are all filled in while the build scope is open; callers
    // then run a frame before they read Collectables.
    Engine::BuildScope scope(*engine);
    CollectableSpawener* s =
        engine->CreateObject("collectables spawner")->AddComponent<CollectableSpawener>();
    for (int i = 0; i < templates; ++i)
      s->CollectableTemplate.push_back(CoinCarrier("carrier" + std::to_string(i)));
    s->carSpawnPos1 = a;
    s->carSpawnPos2 = b;
    s->carSpawnPos3 = c;
    s->leftSameDirection = true;
    s->rightSameDirection = true;
    s->startSpawnWait = 0.0f;
    s->Spawnwait = 0.1f;
    s->container = container;
    return s;
  }
  std::vector<Coin*> CoinsOf(GameObject* carrier) {
    std::vector<Coin*> out;
    // The true argument takes in inactive children, so coins already taken are listed as well.
    carrier->GetComponentsInChildren<Coin>(out, true);
    return out;
  }
};

TEST_F(CollectablesTest, CopiesAreUsedInTurnEachOnlyAfterThePreviousOneHasLeftTheRoad) {
  store->SetInt("Multiplayer", 0);
  CollectableSpawener* s = MakeSpawner(3);
  Frames(1);
  ASSERT_EQ(s->Collectables.size(), 3u);
  // Copy 0 counts as the last one used although it was not placed, so the first turn goes to copy
  // 1.
  EXPECT_EQ(s->lastspawnpickup.get(), s->Collectables[0].get());
  s->Spawning();
  s->Spawning();  // a second call starts no second sequence
  // The index goes up by one and wraps at three copies: 0 + 1 = 1, then 2, then 3 wraps to 0.
  const int expected[] = {1, 2, 0, 1, 2};
  for (const int index : expected) {
    Run(0.2f);
    EXPECT_EQ(s->lastspawn, index);
    GameObject* placed = s->Collectables[static_cast<size_t>(index)].get();
    EXPECT_TRUE(placed->activeSelf());
    int active = 0;
    for (const auto& c : s->Collectables) active += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(active, 1) << "one pickup at a time";
    // Five times the 0.1 s Spawnwait, so the sequence had several chances to place another copy.
    Run(0.5f);
    EXPECT_EQ(s->lastspawn, index) << "nothing more while it is on the road";
    // Parking the carrier is what lets the sequence take its next turn.
    placed->GetComponent<MoveObject>()->Adtostorage();
  }
}

TEST_F(CollectablesTest, TwoSpawnsInARowNeverShareAPointAndCoincidentPointsStillPlace) {
  store->SetInt("Multiplayer", 1);  // the race: every cycle places
  CollectableSpawener* s = MakeSpawner(1);
  Frames(1);
  // A place no spawn point has, so the first comparison cannot fail by accident.
  glm::vec3 last{1e9f};
  for (int i = 0; i < 30; ++i) {
    // There is only one copy, and it has to be off for the check below to prove that this call
    // placed it.
    s->Collectables[0]->SetActive(false);
    s->SpawnNewPickup();
    ASSERT_TRUE(s->Collectables[0]->activeSelf());
    EXPECT_NE(s->lastSpawnPos, last);
    last = s->lastSpawnPos;
  }
  // No draw can give a new place now, so the spawner has to accept a repeated one and still
  // return.
  s->carSpawnPos1 = s->carSpawnPos2 = s->carSpawnPos3 = {-80, 0, 0};
  for (int i = 0; i < 3; ++i) {
    s->Collectables[0]->SetActive(false);
    s->SpawnNewPickup();
    EXPECT_EQ(s->Collectables[0]->transform().position(), glm::vec3(-80, 0, 0));
  }
}

TEST_F(CollectablesTest, NoPlacingInAnUnknownModeOrDuringATransformation) {
  struct Case {
    int mode;
    bool jet;
    bool places;
  } cases[] = {{0, false, true}, {0, true, false}, {1, true, true}, {2, false, false}};
  // Each round has its own CarControls on the stack, so the static pointer is cleared before the
  // round ends. The spawner is destroyed as well, with a frame for that to take effect, so that
  // the next round runs with its own spawner alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    store->SetInt("Multiplayer", c.mode);
    CarControls car;
    GameObject* jet = engine->CreateObject("jet");
    jet->SetActive(c.jet);
    car.Jet = jet;
    CarControls::instance = &car;
    CollectableSpawener* s = MakeSpawner(2);
    Frames(1);
    s->Spawning();
    Run(0.3f);
    // Copy 1 is the first in turn, so it alone shows whether anything was placed.
    EXPECT_EQ(s->Collectables[1]->activeSelf(), c.places);
    CarControls::instance = nullptr;
    engine->Destroy(&s->gameObject());
    Frames(1);
  }
}

TEST_F(CollectablesTest, APlacedCarrierComesBackWithEveryCoinAtItsPlaceTheOriginIncluded) {
  store->SetInt("Multiplayer", 0);
  CollectableSpawener* s = MakeSpawner(2);
  Frames(1);
  GameObject* carrier = s->Collectables[1].get();
  s->SpawnNewPickup();
  Frames(1);
  std::vector<Coin*> coins = CoinsOf(carrier);
  ASSERT_EQ(coins.size(), 2u);
  // Both taken, the one at the origin pulled away first.
  coins[0]->transform().setLocalPosition({5.0f, 1.0f, 1.0f});
  // Taking a coin switches its object off, as the next line checks, so the carrier goes back with
  // both coins gone.
  for (Coin* c : coins) c->addAiCoins();
  for (Coin* c : coins) EXPECT_FALSE(c->gameObject().activeSelf());
  carrier->GetComponent<MoveObject>()->Adtostorage();
  // Two copies would take turns, and the next would be copy 0. Setting the index back brings the
  // same carrier round again.
  s->lastspawn = 0;
  s->SpawnNewPickup();
  ASSERT_TRUE(carrier->activeSelf());
  for (Coin* c : coins) {
    EXPECT_TRUE(c->gameObject().activeInHierarchy());
    EXPECT_TRUE(c->GetComponent<Collider>()->enabled());
    EXPECT_TRUE(c->rend->enabled());
  }
  // This coin was moved to (5, 1, 1), so its return to zero shows that its starting place was
  // kept, even though that place is the origin.
  EXPECT_EQ(coins[0]->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_EQ(coins[1]->transform().localPosition(), glm::vec3(-3.0f, 0.0f, 0.0f));
}

TEST_F(CollectablesTest, TheMagnetPullsCoinsInRangeAtThirtyUnitsASecond) {
  store->SetInt("Multiplayer", 0);
  GameObject* player = engine->CreateObject("player");
  CarControls* car = player->AddComponent<CarControls>();
  GameObject* field = engine->CreateObject("field", &player->transform());
  car->magnetObject = field;
  CarControls::instance = car;
  GameObject* carrier = engine->Instantiate(CoinCarrier("loose"));
  carrier->GetComponent<MoveObject>()->setEnabled(false);  // stays where it is put
  carrier->transform().setPosition({-8.0f, 0.0f, 0.0f});
  std::vector<Coin*> coins = CoinsOf(carrier);
  Frames(1);
  // The carrier stands at x = -8, so the coins are at -8 and -11, one inside and one outside the
  // 10-unit range around the field.
  const glm::vec3 near = coins[0]->transform().position(), far = coins[1]->transform().position();
  car->magnet = false;
  Frames(5);
  EXPECT_EQ(coins[0]->transform().position(), near) << "no magnet, no pull";
  car->magnet = true;
  Frames(5);
  // Five frames of 0.02 s at 30 units a second make 3 units, from -8 to -5.
  EXPECT_NEAR(coins[0]->transform().position().x, near.x + 30.0f * 5 * kDt, 1e-3f);
  EXPECT_EQ(coins[1]->transform().position(), far) << "11 units away: out of its 10-unit range";
  // A second of pull could cover 30 units with only 5 left, so the last step has to stop at the
  // field.
  Frames(50);
  EXPECT_NEAR(glm::length(coins[0]->transform().position() - field->transform().position()), 0.0f, 1e-3f)
      << "reaches the field and does not overshoot";
  CarControls::instance = nullptr;
}

}  // namespace
}  // namespace rk::testing
