/*
 * Puts fog and ambient light back to their declared starting values, which are repeated here.
 */
#include "platform/render/render_settings.h"

namespace rk {

void RenderSettings::Reset() {
  fog = false;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogDensity = 0.01f;
  ambientLight = {0.21f, 0.23f, 0.26f, 1.0f};
}

}  // namespace rk
