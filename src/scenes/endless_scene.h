#pragma once
// Scene 3 ("Endless"): the endless run. Built from the components of src/endless,
// src/world and src/frontend (endless_scene*.cpp: world and rickshaw, traffic kinds, screens, and the small
// scene components of endless_scene_helpers.h); its values come from data/endless.json. The names below are
// the scene's controls as a player (or the autopilot, or a scenario `click`) finds them on the screen.
namespace rk {

class Engine;

void BuildEndlessScene(Engine& engine);

namespace endless_ui {
// Run screen.
inline constexpr const char* kTapToPlay = "TapToPlayButton";
inline constexpr const char* kPause = "PauseButton";
// Options panel (pause menu).
inline constexpr const char* kResume = "ResumeButton";
inline constexpr const char* kRestart = "RestartButton";
inline constexpr const char* kHome = "HomeButton";
inline constexpr const char* kCamera = "CameraButton";
inline constexpr const char* kQuality[] = {"QualityLowButton", "QualityMediumButton", "QualityHighButton"};
// Revive panel.
inline constexpr const char* kFreeRevive = "FreeReviveButton";
inline constexpr const char* kAdRevive = "AdReviveButton";
// Game-over panel.
inline constexpr const char* kGameOverRestart = "GameOverRestartButton";
inline constexpr const char* kGameOverHome = "GameOverHomeButton";
// Rating prompt.
inline constexpr const char* kStars[] = {"Star1Button", "Star2Button", "Star3Button", "Star4Button",
                                         "Star5Button"};
inline constexpr const char* kRate = "RateButton";
}  // namespace endless_ui

}  // namespace rk
