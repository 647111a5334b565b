/*
 * Reacts once to being hit by the player: the pedestrian halts and calls out, and a delayed call
 * then switches its object off.
 */
#include "career/pedestrian.h"

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/path/path_follower.h"
#include "platform/physics/collider.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

constexpr float kGoneAfter = 5.0f;  // s from the hit until it is gone

}  // namespace

void pedestrian::Awake() { animator = GetComponent<Animator>(); }

void pedestrian::OnTriggerEnter(Collider& other) {
  // Nothing here clears struck, so further contacts during the 5 s wait neither repeat the cry nor
  // schedule a second death.
  if (struck || !other.gameObject().CompareTag("Player")) return;
  struck = true;
  if (PathFollower* s = spline.get()) s->Pause();
  if (SoundManager* s = SoundManager::Instance) s->Femalecry();
  if (Animator* a = animator.get()) a->speed = 0.0f;
  Invoke("death", kGoneAfter);
}

void pedestrian::death() { gameObject().SetActive(false); }

RK_REGISTER(pedestrian) {
  r.field("spline", &pedestrian::spline);
  r.field("animator", &pedestrian::animator);
  r.field("struck", &pedestrian::struck);
  r.op("death", &pedestrian::death);
}

RK_REGISTER(exitpassenger) {}

}  // namespace rk
