/*
 * Runs both service builders inside one BuildScope, which stays open until the second has
 * returned.
 */
#include "scenes/persistent_services.h"

#include "platform/core/engine.h"
#include "scenes/ads_service.h"
#include "scenes/sound_service.h"

namespace rk {

void CreatePersistentServices(Engine& engine) {
  Engine::BuildScope scope(engine);
  BuildSoundService(engine, /*boot_flow=*/false);
  CreateAdsService(engine);
}

}  // namespace rk
