#pragma once
// Scene 2 ("OpenMap"): the open map of the career and the free rides, built from data/openmap.json (roads,
// kerbs, buildings and the places' volumes from primitives; career_scene_world.cpp), with the player's
// rickshaw on the engine's raycast vehicle, its driving controls and follow camera.
//
// The level whose spawn the rickshaw starts at is "LevelSelect", clamped to 1..10 (a direct start or an
// erased store reads 0); a level the map does not hold starts at level 1's spawn. Both are logged.
namespace rk {

class Engine;

void BuildCareerScene(Engine& engine);

namespace career_ui {
// The on-screen hold buttons of the driving controls.
inline constexpr const char* kGas = "GasButton";
inline constexpr const char* kBrake = "BrakeButton";
inline constexpr const char* kLeft = "LeftButton";
inline constexpr const char* kRight = "RightButton";
}  // namespace career_ui

}  // namespace rk
