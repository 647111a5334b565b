// The race's objects in scene 3: the scene start, the rickshaw templates and AddCar, the passengers, the
// cut-scene models, the race bars and the result panels' count-up. The finish is the streamed road's first
// junction (endless_scene_road.cpp).
#include "scenes/race_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "endless/endless_manager.h"
#include "frontend/rickshaws_id.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/tags.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/store/progress_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "race/add_car.h"
#include "race/cutscen_vehicleenabler.h"
#include "race/passenger_hnadler_multiplayer.h"
#include "race/race_bars.h"
#include "race/star_game.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "scenes/race_scene_data.h"
#include "scenes/race_scene_rickshaws.h"
#include "scenes/ui_builder.h"
#include "world/move_object.h"

namespace rk {

bool RaceSelected() { return ProgressPrefs::Get().GetInt("Multiplayer") == 1; }

namespace {

// A passenger standing at the first point of `points` (world), who walks them to a seat.
void BuildPassenger(GameObject* parent, const std::string& name, std::vector<glm::vec3> points,
                    const RacePassengerData& p) {
  Engine& e = parent->engine();
  GameObject* way = e.CreateObject(name + " path", &parent->transform());
  SplinePath* path = way->AddComponent<SplinePath>();
  path->worldSpace = true;
  path->SetPoints(points);
  GameObject* o = e.CreateObject(name, &parent->transform());
  o->transform().setPosition(points.front());
  shapes::Part(o, "body", MeshShape::Box, {0, 0.75f, 0}, {0.5f, 0.9f, 0.35f}, {0.75f, 0.25f, 0.3f, 1});
  shapes::Part(o, "head", MeshShape::Sphere, {0, 1.45f, 0}, {0.35f, 0.35f, 0.35f}, {0.85f, 0.65f, 0.5f, 1});
  // The bag stays at the kerb once the passenger has left it there.
  shapes::Part(o, "bag", MeshShape::Box, {0.4f, 0.2f, 0.3f}, {0.4f, 0.4f, 0.3f}, {0.45f, 0.3f, 0.15f, 1});
  BoxCollider* box = o->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->center = {0, 0.85f, 0};
  box->size = {0.5f, 1.7f, 0.5f};
  Animator* anim = o->AddComponent<Animator>();
  anim->AddState("Idle", p.walkDelay).Event(p.walkDelay, "PickPassenger");
  anim->AddState("walking", 0.8f, true);
  anim->AddState("entering", p.enterSeconds).Event(p.enterSeconds, "Sitting");
  PathFollower* walk = o->AddComponent<PathFollower>();
  walk->path = path;
  walk->speed = p.walkSpeed;
  walk->orientToPath = true;
  walk->setEnabled(false);
  o->AddComponent<PassengerHnadlerMultiplayer>();
}

// The race's texts on the result panels: the win panel's twins of the payout texts, and the count-up
// started each time a panel's result is shown.
void WireResultPanels(Endlessgameplaymanger& gm) {
  const Rgba ink = Rgba::FromBytes(30, 30, 40);
  if (GameObject* win = gm.Youwin.get(); win && win->transform().childCount() > 0) {
    GameObject* result = &win->transform().GetChild(0)->gameObject();
    const auto row = [&](const char* name, const char* caption, float y) {
      ui::Label(result, std::string(name) + "Caption", caption, {0.5f, 1.0f}, {-120, y}, {260, 44}, 30, ink);
      return ui::Label(result, name, "0", {0.5f, 1.0f}, {150, y}, {200, 44}, 30, ink);
    };
    gm.win_coinscollectedtxt = row("win_coinscollectedtxt", "COINS", -130);
    gm.win_distancecoinstxt = row("win_distancecoinstxt", "DISTANCE", -180);
    gm.win_Totalrewardtxt = row("win_Totalrewardtxt", "REWARD", -230);
    gm.win_Gamerewardtxt = row("win_Gamerewardtxt", "BALANCE", -280);
    result->AddComponent<CallOnEnable>()->onEnable.AddCall(&gm, "ScoreCounter");
  }
  if (GameObject* lose = gm.Youlose.get(); lose && lose->transform().childCount() > 0)
    lose->transform().GetChild(0)->gameObject().AddComponent<CallOnEnable>()->onEnable.AddCall(
        &gm, "ScoreCounter");
}

// The race bars show minus the distance to the finish; their range comes once the road has laid it.
void ShowRaceBars(Engine& e) {
  GameObject* bars = e.Find("RaceProgress", true);
  if (!bars) return;
  bars->SetActive(true);
  bars->AddComponent<RaceBars>();
}

}  // namespace

void BuildRaceScene(Engine& e, const EndlessSceneData& d, const EndlessWorld& world,
                    Endlessgameplaymanger& gm, std::function<void(GameObject& root)> player) {
  const RaceSceneData r = RaceSceneData::Load();

  // The race's own content, switched on by StarGame.
  GameObject* race = e.CreateObject("MutliPlayerData");
  race->SetActive(false);
  GameObject* single = e.CreateObject("SinglePlayerData");
  StarGame* start = e.CreateObject("StarGame")->AddComponent<StarGame>();
  start->MutliPlayerData = race;
  start->SinglePlayerData = single;
  if (world.road) start->Roads = &world.road->gameObject();

  AddCar* cars = e.CreateObject("AddCar")->AddComponent<AddCar>();
  for (int look = 0; look < kRickshawCount; ++look) {
    cars->drivableCars.push_back(PlayerRickshawTemplate(look, player));
    cars->AICars.push_back(OpponentRickshawTemplate(look, r.opponent));
  }

  // Both passengers start at the kerb on their rickshaw's side and walk straight across towards its start
  // spot: the player's rickshaw settles into a lane on that side during the countdown, and is met on the way.
  const float kerb = d.road.width * 0.5f + 1.0f;
  const glm::vec3 player_seat = AddCar::kRacePlayer + RickshawSeat();
  const glm::vec3 ai_seat = AddCar::kRaceOpponent + RickshawSeat();
  BuildPassenger(race, "PlayerPassenger",
                 {{player_seat.x, 0, -kerb}, {player_seat.x, 0, 0.5f * (player_seat.z - kerb)}, player_seat},
                 r.passengers);
  BuildPassenger(race, "OpponentPassenger",
                 {{ai_seat.x, 0, kerb}, {ai_seat.x, 0, 0.5f * (ai_seat.z + kerb)}, ai_seat}, r.passengers);

  // The cut-scene models of both rickshaws stand at the kerb ahead of the start line.
  GameObject* models = e.CreateObject("CutsceneVehicles", &race->transform());
  models->transform().setPosition({r.cutsceneModelsX, 0.0f, 0.0f});
  CutscenVehicleenabler* shown = models->AddComponent<CutscenVehicleenabler>();
  shown->_Player = true;
  shown->Ai = true;
  for (int look = 0; look < kRickshawCount; ++look) {
    GameObject* model = RickshawModel(models, look);
    model->transform().setLocalPosition({0.0f, 0.0f, kerb + 2.0f + 3.5f * static_cast<float>(look)});
    model->SetActive(false);
    shown->vehicles.emplace_back(model);
  }

  ShowRaceBars(e);
  WireResultPanels(gm);
}

}  // namespace rk
