/*
 * Ends a vehicle's destroy animation: the two finish handlers look up the owning MoveObject at
 * call time, sound the crash and hand over to MoveObject::Move. Without such a parent they do
 * nothing, not even the sound.
 */
#include "world/destroygastruck.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/fx/particle_effect.h"
#include "shell/sound_manager.h"
#include "world/move_object.h"

namespace rk {

namespace {

// The vehicle this part belongs to: the nearest MoveObject up the tree (pooled copies sit under the pool).
MoveObject* Vehicle(const Component& c) { return c.gameObject().GetComponentInParent<MoveObject>(); }

void CrashSound() {
  if (SoundManager* s = SoundManager::Instance) s->CrashSound();
}

}  // namespace

void Destroygastruck::OnEnable() { animator = GetComponent<Animator>(); }

void Destroygastruck::finish() {
  MoveObject* m = Vehicle(*this);
  if (!m) return;
  if (ParticleEffect* b = m->Blast.get()) {
    // Stopped first, so that Play starts the effect afresh even if it is still running.
    b->Stop();
    b->Play();
  }
  CrashSound();
  // Comes last because Move can remove the vehicle at once.
  m->Move();
}

void Destroygastruck::finishHeli() {
  MoveObject* m = Vehicle(*this);
  if (!m) return;
  CrashSound();
  m->Move();
}

void Destroygastruck::defaultanim() {
  if (Animator* a = animator.get()) a->Play("default");
}

RK_REGISTER(Destroygastruck) {
  r.field("animator", &Destroygastruck::animator);
  r.op("finish", &Destroygastruck::finish);
  r.op("finishHeli", &Destroygastruck::finishHeli);
  r.op("defaultanim", &Destroygastruck::defaultanim);
}

}  // namespace rk
