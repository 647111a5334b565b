/*
 * Moves the camera rig in two steps per frame: Update finds the player and decides whether its
 * lane is followed, then LateUpdate eases the position towards its goals. `isfollwcam` is static,
 * so rigs share it, and it goes back to true at each app run and each creation.
 */
#include "presentation/cameeffect.h"

#include <algorithm>

#include "endless/endless_manager.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace rk {
namespace {
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Cameeffect::isfollwcam = true; });
}  // namespace

void Cameeffect::Awake() { isfollwcam = true; }

void Cameeffect::Update() {
  // The tag search is repeated each frame until a player turns up, so the rig may be created
  // before the rickshaw.
  if (!target) target = FindWithTag(tags::kPlayer);
  const GameObject* t = target.get();
  if (!t) return;
  const float z = t->transform().position().z;
  isfollwcam = kFollowMinZ < static_cast<double>(z) && z < kFollowMaxZ;
}

void Cameeffect::LateUpdate() {
  const GameObject* t = target.get();
  if (!t) return;
  // Linear interpolation with the factor clamped to [0, 1]: a long frame lands on the goal, never past it.
  const float k = std::clamp(swayspeed * Time::deltaTime, 0.0f, 1.0f);
  glm::vec3 p = transform().position();
  if (const Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) {
    // With swayspeed 1 and a 0.02 s frame k is 0.02, so a gap of 5 units shrinks by 0.1.
    p.x += (gm->targetdis - p.x) * k;
    p.y += (gm->camtargetheight - p.y) * k;
  }
  if (isfollwcam) p.z += (t->transform().position().z - p.z) * k;
  transform().setPosition(p);
}

RK_REGISTER(Cameeffect) {
  r.field("target", &Cameeffect::target);
  r.field("swayspeed", &Cameeffect::swayspeed);
  r.field("isfollwcam", &Cameeffect::isfollwcam);
}

}  // namespace rk
