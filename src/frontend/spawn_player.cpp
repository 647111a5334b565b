/*
 * Picks a vehicle template by a stored index and spawns it as a child of this point. Awake loads
 * the index before Start spawns, and SpawnCar brings an index outside the list into range before
 * using it.
 */
#include "frontend/spawn_player.h"

#include "frontend/rikshaw_selection.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_spawn.h"

namespace rk {

void SpawnPlayer::Awake() { selectedCarIndex = ProgressPrefs::Get().GetInt("SelectedPlayer", 0); }

void SpawnPlayer::Start() { SpawnCar(); }

void SpawnPlayer::SpawnCar() {
  const int count = static_cast<int>(Player_Rikshaws.size());
  // With no templates there is no index that could be corrected, so nothing is spawned and player
  // keeps its value.
  if (count == 0) return;
  // A stored index outside the templates is read as the nearest one (with a log line).
  if (selectedCarIndex < 0 || selectedCarIndex >= count) selectedCarIndex = ReadSelectedPlayer(count);
  Vehicle* car = SpawnVehicle(Player_Rikshaws[selectedCarIndex], transform().position(),
                              transform().rotation(), {false, false, false});
  if (!car) return;
  player = &car->gameObject();
  car->transform().setPosition(transform().position());
  car->transform().SetParent(&transform());
}

RK_REGISTER(SpawnPlayer) {
  r.field("player", &SpawnPlayer::player);
  r.field("Player_Rikshaws", &SpawnPlayer::Player_Rikshaws);
  r.field("selectedCarIndex", &SpawnPlayer::selectedCarIndex);
  r.op("SpawnCar", &SpawnPlayer::SpawnCar);
}

}  // namespace rk
