#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/scene_builders.h"

namespace rk {

void BuildMenuScene(Engine& engine) {
  engine.CreateObject("MainMenu");
  log::info("menu scene: placeholder");
}

}  // namespace rk
