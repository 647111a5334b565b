// The race's set-up: StarGame's content switch, AddCar's rickshaws by the stored choices,
// CutscenVehicleenabler, and the passengers walking to their seats.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/app_settings.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "race/add_car.h"
#include "race/cutscen_vehicleenabler.h"
#include "race/passenger_hnadler_multiplayer.h"
#include "race/race_looks.h"
#include "race/star_game.h"
#include "race_fixture.h"

namespace rk::testing {
namespace {

// These tests skip StartWorld and build the objects under test themselves. The fixture has already
// stored "Multiplayer" = 1, so a test that needs another mode stores it before its own build scope
// closes.
class RaceSetupTest : public RaceTest {
 protected:
  // The key is matched with its quotes, so a count for "SelectedPlayer" does not pick up lines
  // about "SelectedPlayerAi".
  int WarningsAbout(const std::string& key) const {
    int n = 0;
    for (const std::string& l : log::recent()) n += l.find("\"" + key + "\"") != std::string::npos;
    return n;
  }
};

TEST_F(RaceSetupTest, StarGameSwitchesTheContentOfEachMode) {
  struct Case {
    int mode;
    bool single, multi, roads, speed_zeroed;
  };
  // Mode 1 swaps the single content for the multiplayer content and stops the scroll. Mode 0 only
  // adds the roads, and mode 2 leaves all three objects as they were built.
  for (const Case c : {Case{1, false, true, false, true}, Case{0, true, false, true, false},
                       Case{2, true, false, false, false}}) {
    SCOPED_TRACE(c.mode);
    fresh.store().SetInt("Multiplayer", c.mode);
    // A nonzero start makes the zeroing visible, and resets what the mode 1 case left behind.
    ScrollTexture::scrollSpeed = 3.0f;
    GameObject *single = nullptr, *multi = nullptr, *roads = nullptr;
    {
      // StarGame runs at creation: when the build scope ends.
      Engine::BuildScope scope(*engine);
      single = engine->CreateObject("SinglePlayerData");
      multi = engine->CreateObject("MutliPlayerData");
      roads = engine->CreateObject("Roads");
      multi->SetActive(false);
      roads->SetActive(false);
      StarGame* s = engine->CreateObject("StarGame")->AddComponent<StarGame>();
      // Assigned before the scope closes, because that is when StarGame runs and needs them.
      s->SinglePlayerData = single;
      s->MutliPlayerData = multi;
      s->Roads = roads;
    }
    EXPECT_EQ(single->activeSelf(), c.single);
    EXPECT_EQ(multi->activeSelf(), c.multi);
    EXPECT_EQ(roads->activeSelf(), c.roads);
    EXPECT_EQ(ScrollTexture::scrollSpeed == 0.0f, c.speed_zeroed);
    // Quality level 2 in every mode (the run manager applies the stored choice after it).
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    // Put back to 0 so that the next case sees the level its own StarGame sets, not this one's.
    QualitySettings::SetQualityLevel(0, true);
  }
}

// Three templates per list, each copy remembering which one made it.
ObjectTemplate Look(const std::string& name) {
  return {name, [](GameObject&) {}};
}

TEST_F(RaceSetupTest, AddCarMakesTheStoredRickshawsWhereEachModeWantsThem) {
  struct Case {
    int mode, player, opponent;
    const char *player_copy, *opponent_copy;
    glm::vec3 player_at;
  };
  // With three looks per list, 2 picks P2 and 1 picks A1, while 7 and -1 lie outside 0..2 and fall
  // back to P0 and A0. Mode 0 makes the player alone, further back at x = 10. Mode 3 makes
  // neither, so its position is not compared.
  for (const Case c :
       {Case{1, 2, 1, "P2(Clone)", "A1(Clone)", {2.0f, 0.0f, -2.81f}},
        Case{1, 7, -1, "P0(Clone)", "A0(Clone)", {2.0f, 0.0f, -2.81f}},
        Case{0, 1, 2, "P1(Clone)", "", {10.0f, 0.0f, 0.0f}}, Case{3, 1, 1, "", "", {0, 0, 0}}}) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.player));
    fresh.store().SetInt("Multiplayer", c.mode);
    fresh.store().SetInt("SelectedPlayer", c.player);
    fresh.store().SetInt("SelectedPlayerAi", c.opponent);
    ResetLookWarnings();
    AddCar* add = nullptr;
    {
      Engine::BuildScope scope(*engine);
      add = engine->CreateObject("AddCar")->AddComponent<AddCar>();
      for (const char* n : {"P0", "P1", "P2"}) add->drivableCars.push_back(Look(n));
      for (const char* n : {"A0", "A1", "A2"}) add->AICars.push_back(Look(n));
    }
    engine->Frame(kRaceDt);
    GameObject* player = add->player.get();
    GameObject* opponent = add->opponent.get();
    // A missing copy reads as an empty name, so "" in a case means that none may be made.
    EXPECT_EQ(player ? std::string(player->name) : std::string(), c.player_copy);
    EXPECT_EQ(opponent ? std::string(opponent->name) : std::string(), c.opponent_copy);
    if (player) EXPECT_EQ(player->transform().position(), c.player_at);
    if (opponent) EXPECT_EQ(opponent->transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));
    // Both copies go along with their AddCar, so they do not pile up from case to case.
    if (player) engine->Destroy(player);
    if (opponent) engine->Destroy(opponent);
    engine->Destroy(&add->gameObject());
    engine->Frame(kRaceDt);
  }
}

TEST_F(RaceSetupTest, AStoredChoiceOutsideTheLooksReadsZeroAndIsLoggedOnce) {
  struct Case {
    int stored, read;
  };
  // For three looks the valid range is 0..2: 3 is the first value past it and -1 the first below.
  for (const Case c : {Case{0, 0}, Case{2, 2}, Case{3, 0}, Case{-1, 0}, Case{1000000, 0}}) {
    SCOPED_TRACE(c.stored);
    ResetLookWarnings();
    // Cleared for each case, since the count below covers all recent lines and would include the
    // warnings of earlier cases.
    log::clear_recent();
    fresh.store().SetInt("SelectedPlayerAi", c.stored);
    EXPECT_EQ(StoredLookIndex("SelectedPlayerAi", 3), c.read);
    // The second read must give the same index without adding a second warning.
    EXPECT_EQ(StoredLookIndex("SelectedPlayerAi", 3), c.read);
    EXPECT_EQ(WarningsAbout("SelectedPlayerAi"), c.read == c.stored ? 0 : 1);
  }
  // With no looks at all the result is still 0, which is not a valid index into an empty list, so
  // a caller has to check for that itself.
  EXPECT_EQ(StoredLookIndex("SelectedPlayer", 0), 0);
}

TEST_F(RaceSetupTest, CutsceneModelsFollowBothStoredChoices) {
  fresh.store().SetInt("SelectedPlayer", 2);
  fresh.store().SetInt("SelectedPlayerAi", 0);
  GameObject* holder = nullptr;
  std::vector<GameObject*> models;
  CutscenVehicleenabler* shown = nullptr;
  {
    Engine::BuildScope scope(*engine);
    holder = engine->CreateObject("CutsceneVehicles");
    // Inactive while it is filled, so the choices are applied on activation below, when the flags
    // and all three models are in place.
    holder->SetActive(false);
    shown = holder->AddComponent<CutscenVehicleenabler>();
    shown->_Player = true;
    shown->Ai = true;
    for (int i = 0; i < 3; ++i) {
      models.push_back(engine->CreateObject("model " + std::to_string(i), &holder->transform()));
      models.back()->SetActive(false);
      shown->vehicles.emplace_back(models.back());
    }
  }
  holder->SetActive(true);
  // One list serves both flags: the opponent's choice 0 and the player's choice 2 are shown
  // together, and model 1 stays hidden.
  EXPECT_TRUE(models[0]->activeSelf());
  EXPECT_FALSE(models[1]->activeSelf());
  EXPECT_TRUE(models[2]->activeSelf());
}

class PassengerTest : public RaceTest {
 protected:
  // A passenger at x = 10 whose path leads 3 units across to a seat at (10, 0, 3); `children` parts.
  PassengerHnadlerMultiplayer* MakePassenger(int children) {
    Engine::BuildScope scope(*engine);
    GameObject* way = engine->CreateObject("path");
    SplinePath* path = way->AddComponent<SplinePath>();
    path->worldSpace = true;
    // The points run 4 units along z, from -1 to 3. The seat's box begins at z = 2.5 and the
    // passenger's reaches 0.25 ahead of it, so they touch near z = 2.25: 3.25 units at speed 4,
    // about 0.8 s of walking.
    const glm::vec3 points[] = {{10.0f, 0.0f, -1.0f}, {10.0f, 0.0f, 1.0f}, {10.0f, 0.0f, 3.0f}};
    path->SetPoints(points);
    GameObject* o = engine->CreateObject("passenger");
    o->transform().setPosition(points[0]);
    for (int i = 0; i < children; ++i) engine->CreateObject("part " + std::to_string(i), &o->transform());
    BoxCollider* box = o->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {0.5f, 1.7f, 0.5f};
    Animator* anim = o->AddComponent<Animator>();
    anim->AddState("Idle", 1.0f, true);
    anim->AddState("walking", 1.0f, true);
    // The passenger is hidden through this clip's "Sitting" event, not by the seat contact itself,
    // so it is seated for a moment while still active.
    anim->AddState("entering", 0.5f).Event(0.5f, "Sitting");
    PathFollower* walk = o->AddComponent<PathFollower>();
    walk->path = path;
    walk->speed = 4.0f;
    // Off at first, so the passenger waits in "Idle" until PickPassenger.
    walk->setEnabled(false);
    GameObject* seat = engine->CreateObject("seat");
    seat->tag = tags::kSit;
    seat->transform().setPosition({10.0f, 0.0f, 3.0f});
    BoxCollider* sit = seat->AddComponent<BoxCollider>();
    sit->isTrigger = true;
    sit->size = {1.0f, 1.0f, 1.0f};
    return o->AddComponent<PassengerHnadlerMultiplayer>();
  }
};

TEST_F(PassengerTest, WalksToTheSeatClimbsInAndLeavesItsThirdChildBehind) {
  PassengerHnadlerMultiplayer* p = MakePassenger(3);
  // Fetched before the first frame, which detaches it; afterwards index 2 no longer exists.
  GameObject* bag = &p->transform().GetChild(2)->gameObject();
  Frames(1);
  EXPECT_EQ(p->transform().childCount(), 2);
  // With no parent, the bag is not hidden along with the passenger at the end.
  EXPECT_EQ(bag->transform().parent(), nullptr);
  EXPECT_TRUE(p->anim->IsInState("Idle"));
  Run(0.5f);
  EXPECT_FALSE(p->seated);
  p->PickPassenger();
  EXPECT_TRUE(p->anim->IsInState("walking"));
  // Contact comes about 0.8 s into the walk, so 1.2 s is enough to be seated.
  Run(1.2f);
  EXPECT_TRUE(p->seated);
  EXPECT_FALSE(p->colider->enabled());
  EXPECT_FALSE(p->GetComponent<PathFollower>()->enabled());
  Run(0.7f);
  EXPECT_FALSE(p->gameObject().activeSelf());
  EXPECT_TRUE(bag->activeSelf());
}

TEST_F(PassengerTest, APassengerWithoutAThirdChildKeepsItsParts) {
  // Two children have indices 0 and 1 only, so the set-up must cope without index 2 and still
  // reach "Idle".
  PassengerHnadlerMultiplayer* p = MakePassenger(2);
  Frames(1);
  EXPECT_EQ(p->transform().childCount(), 2);
  EXPECT_TRUE(p->anim->IsInState("Idle"));
}

}  // namespace
}  // namespace rk::testing
