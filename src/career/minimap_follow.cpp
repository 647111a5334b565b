/*
 * Gives the manager's player to the minimap camera on the same object and has it follow at once,
 * doing nothing while one is missing.
 */
#include "career/minimap_follow.h"

#include "career/gameplay_manager.h"
#include "platform/core/registry.h"
#include "platform/render/minimap_camera.h"

namespace rk {

void MinimapFollowPlayer::TakePlayer() {
  const GameplayManger* m = GameplayManger::Instance;
  auto* minimap = GetComponent<MinimapCamera>();
  if (!m || !minimap || !m->player) return;
  minimap->target = m->player;
  minimap->Follow();
}

RK_REGISTER(MinimapFollowPlayer) {}

}  // namespace rk
