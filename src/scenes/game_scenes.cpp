/*
 * Ties each build index and scene name to the function that builds that scene by handing the pairs
 * to SceneManager, while the box test scene registers itself through its own function.
 */
#include "scenes/game_scenes.h"

#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "scenes/box_test_scene.h"
#include "scenes/career_scene.h"
#include "scenes/endless_scene.h"
#include "scenes/scene_builders.h"

namespace rk {

void RegisterGameScenes(Engine&) {
  SceneManager::Register(0, "BootScene", BuildBootScene);
  SceneManager::Register(1, "MainMenuScene", BuildMenuScene);
  SceneManager::Register(2, "OpenMap", BuildCareerScene);
  SceneManager::Register(3, "Endless", BuildEndlessScene);
  SceneManager::Register(4, "Garage", BuildGarageScene);
  RegisterBoxTestScene();
}

}  // namespace rk
