#pragma once
// Scene 2 ("OpenMap"): the open map of the career and the free rides, built from data/openmap.json (roads,
// kerbs, buildings and the places' volumes from primitives; career_scene_world.cpp), with the player's
// rickshaw on the engine's raycast vehicle, its driving controls and follow camera.
//
// The career manager (src/career) runs the level chosen in the progress store; levels the map does not hold
// yet play level 1's route.
namespace rk {

class Engine;

void BuildCareerScene(Engine& engine);

namespace career_ui {
// The on-screen hold buttons of the driving controls.
inline constexpr const char* kGas = "GasButton";
inline constexpr const char* kBrake = "BrakeButton";
inline constexpr const char* kLeft = "LeftButton";
inline constexpr const char* kRight = "RightButton";
inline constexpr const char* kHorn = "HornButton";
}  // namespace career_ui

}  // namespace rk
