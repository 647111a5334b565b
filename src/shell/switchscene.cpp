/*
 * Exposes a direct scene load as a registered operation, with no loading screen between.
 */
#include "shell/switchscene.h"

#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"

namespace rk {

void switchscene::highwayscene() { SceneManager::LoadScene(1); }

RK_REGISTER(switchscene) { r.op("highwayscene", &switchscene::highwayscene); }

}  // namespace rk
