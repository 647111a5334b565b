/*
 * Shots come from a repeating call of `_Fire` that `Shoot` sets up. `_Fire` checks the tank, asks
 * the shared `TankFire` pool for a bullet, and returns early when either is not available.
 */
#include "presentation/tank_gun.h"

#include "endless/tank_fire.h"
#include "platform/anim/tweens.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"

namespace rk {

void Fire::OnEnable() {
  // Without a main camera, `cam` keeps the object it already had.
  if (Camera* main = Camera::main()) cam = &main->gameObject();
}

void Fire::Shoot() {
  CancelInvoke("_Fire");
  InvokeRepeating("_Fire", firedelay, firerate);
}

void Fire::_Fire() {
  const GameObject* tank = Tank.get();
  // The repeat goes on while the tank is hidden, so firing resumes in the same rhythm.
  if (!tank || !tank->activeInHierarchy()) return;
  TankFire* pool = TankFire::Instance;
  GameObject* bullet = pool ? pool->GetPooledbulllets() : nullptr;
  if (!bullet) return;
  if (const GameObject* muzzle = bulletpos.get()) {
    bullet->transform().setPosition(muzzle->transform().position());
    bullet->transform().setRotation(muzzle->transform().rotation());
  }
  // Shown after it is placed, so it does not appear at its previous spot.
  bullet->SetActive(true);
  if (const GameObject* body = Tankbody.get()) Tweens::Play(*body, "fire");
  if (const GameObject* c = cam.get()) Tweens::Play(*c, "fire");
}

RK_REGISTER(Fire) {
  r.field("Tank", &Fire::Tank);
  r.field("firedelay", &Fire::firedelay);
  r.field("firerate", &Fire::firerate);
  r.field("bulletpos", &Fire::bulletpos);
  r.field("Tankbody", &Fire::Tankbody);
  r.field("cam", &Fire::cam);
  r.op("Shoot", &Fire::Shoot);
  r.op("_Fire", &Fire::_Fire);
}

}  // namespace rk
