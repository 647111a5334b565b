#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "scenes/scene_builders.h"

namespace rk {

void BuildBootScene(Engine& engine) {
  engine.CreateObject("Boot");
  log::info("boot scene: placeholder");
}

}  // namespace rk
