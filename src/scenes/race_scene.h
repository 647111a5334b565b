#pragma once
// The race in scene 3 ("Multiplayer" = 1): the scene start (StarGame), the rickshaws made by AddCar
// from the three looks (the player's wired like the endless run's, the opponent with AIRikshawControl and
// AIControler), the passengers who walk to the seats, the race bars and the result panels' count-up. The
// finish is the streamed road's first junction. Values come from data/race.json (race_scene_data.h).
#include <functional>

namespace rk {

class Camera;
class Engine;
class Endlessgameplaymanger;
class GameObject;
struct EndlessSceneData;
struct EndlessWorld;

// The stored "Multiplayer" is 1.
bool RaceSelected();

// Builds the race's objects. `player` builds the player's rickshaw into a template's copy.
void BuildRaceScene(Engine& e, const EndlessSceneData& d, const EndlessWorld& world,
                    Endlessgameplaymanger& gm, std::function<void(GameObject& root)> player);

namespace race_ui {
inline constexpr const char* kWinRestart = "YouwinRestart";
inline constexpr const char* kWinNext = "YouwinNext";
inline constexpr const char* kWinHome = "YouwinHome";
inline constexpr const char* kLoseRestart = "YouloseRestart";
inline constexpr const char* kLoseNext = "YouloseNext";
inline constexpr const char* kLoseHome = "YouloseHome";
inline constexpr const char* kBoost = "BoostButton";
}  // namespace race_ui

}  // namespace rk
