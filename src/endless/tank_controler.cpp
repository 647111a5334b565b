/*
 * Runs the tank as a small state machine built on the shot counter k and the two movement flags.
 * Update() clears traffic in front, moves the tank in or out, then turns the turret and crosshair
 * to the current target. The trigger events drive the shooting: an entering vehicle is stored in
 * trafficcar, a leaving one calls Fire(), and Fire() advances k. The tank's own collider is
 * switched on at arrival and off again at the sixth shot. OnEnable() resets this state, so the
 * object can be reused after it has switched itself off.
 */
#include "endless/tank_controler.h"

#include <cstdio>

#include "endless/car_controls.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "shell/sound_manager.h"
#include "world/move_object.h"

namespace rk {

namespace {

// The turret turns about the vertical only, towards the target's ground position.
void Face(GameObject* turret, const GameObject* target) {
  if (!turret || !target) return;
  glm::vec3 at = target->transform().position();
  at.y = turret->transform().position().y;
  // The height was levelled above, so a target straight over or under the turret leaves a zero
  // direction, which LookAt cannot use.
  if (glm::length(at - turret->transform().position()) > 1e-4f) turret->transform().LookAt(at);
}

}  // namespace

void TankControler::Awake() {
  if (Camera* c = Camera::main()) Cam = &c->gameObject();
  if (!croshair) croshair = engine().Find("croshair", /*include_inactive=*/true);
}

void TankControler::OnEnable() {
  k = 1.0f;
  Moveforword = true;
  MoveReverse = false;
  trafficcar = {};
  // Forgetting the last target makes the next FollowWithCrosshair() write the follower's field
  // again, even for the same object.
  crosshair_target_ = nullptr;
  SetActive(croshair, false);
  SetOwnColliderEnabled(false);
  glm::vec3 p = transform().position();
  p.z = 0.0f;
  transform().setPosition(p);
}

void TankControler::Update() {
  ClearPath();
  const float step = Speed * Time::deltaTime;
  if (Moveforword) {
    transform().Translate({step, 0.0f, 0.0f});
  } else if (MoveReverse) {
    transform().Translate({-step, 0.0f, 0.0f});
    SetActive(croshair, false);
    // Needed here too: on the sixth pass OnTriggerExit() starts the sound again after Fire() has
    // stopped it.
    SetCrosshairSound(false);
    if (transform().position().x < kLeaveX) {
      gameObject().SetActive(false);
      // Leaves before Aim(), which could otherwise still turn the turret of a tank already
      // switched off.
      return;
    }
  }
  // Runs once per approach, because clearing Moveforword makes the condition false. With both
  // flags false the tank stands still until the sixth shot sets MoveReverse.
  if (transform().position().x > Stopdistance && Moveforword) {
    SetOwnColliderEnabled(true);
    Moveforword = false;
  }
  Aim();
}

void TankControler::ClearPath() {
  const glm::vec3 origin = transform().position() + glm::vec3(0.0f, kRayLift, 0.0f);
  RaycastHit hit;
  if (!Physics::Raycast(origin, -transform().right(), kRayLength, layerMask, hit) || !hit.gameObject) return;
  // Only traffic is cleared: the road, scenery and the rickshaw stay where they are.
  MoveObject* mo = hit.gameObject->GetComponent<MoveObject>();
  if (!mo) return;
  if (mo->IsAdtoStorage)
    mo->Adtostorage();
  else
    hit.gameObject->SetActive(false);
}

void TankControler::Aim() {
  if (k <= 3.0f) {
    GameObject* car = trafficcar.get();
    // A stored vehicle may have been switched off or destroyed before it left the trigger, so the
    // crosshair is hidden instead of pointing at it.
    if (car && car->activeInHierarchy()) {
      FollowWithCrosshair(car);
      SetActive(croshair, true);
      Face(Tankuperpart.get(), car);
    } else {
      SetActive(croshair, false);
    }
  } else if (k >= 4.0f) {
    CarControls* player = CarControls::instance;
    GameObject* mesh = player ? player->carMesh.get() : nullptr;
    if (!mesh) return;
    GameObject* root = &mesh->transform().root()->gameObject();
    Face(Tankuperpart.get(), root);
    FollowWithCrosshair(root);
  }
}

// The crosshair's screen follower is reached by its registered field "worldObject", whichever component
// of the crosshair carries it (found once).
void TankControler::FollowWithCrosshair(GameObject* target) {
  GameObject* c = croshair.get();
  // Aim() calls this every frame, so the field is written only when the target changes. The
  // remembered pointer is compared, never dereferenced.
  if (!c || !target || target == crosshair_target_) return;
  crosshair_target_ = target;
  if (!follower_field_) {
    for (const auto& comp : c->components()) {
      const TypeInfo* type = Registry::Of(*comp);
      if (const FieldInfo* f = type ? type->FindField("worldObject") : nullptr; f && f->set) {
        follower_ = comp.get();
        follower_field_ = f;
        break;
      }
    }
  }
  if (follower_field_ && follower_) follower_field_->set(follower_, Value{ObjectValue{target}});
}

void TankControler::SetCrosshairSound(bool on) {
  if (GameObject* c = croshair.get())
    if (AudioSource* a = c->GetComponent<AudioSource>()) {
      if (on) a->Play();
      if (!on && a->isPlaying()) a->Stop();
    }
}

void TankControler::SetOwnColliderEnabled(bool on) {
  if (Collider* c = GetComponent<Collider>()) c->setEnabled(on);
}

void TankControler::OnTriggerEnter(Collider& other) {
  // The first vehicle in is kept; later ones are ignored until Fire() empties trafficcar.
  if (other.gameObject().CompareTag(tags::kTraffic) && !trafficcar) trafficcar = &other.gameObject();
}

void TankControler::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kTraffic)) return;
  if (trafficcar) Fire();
  // Tested after Fire() has raised k, so the third shot (k going from 3 to 4) already gives the
  // warning.
  if (k >= 4.0f) {
    // The warning that the rickshaw is the target now.
    if (GameObject* c = croshair.get()) Tweens::Restart(*c, "aim");
    SetCrosshairSound(true);
  }
}

// Each call moves k on by one, whether or not a shot is fired. From k = 1, calls one to three
// shoot traffic, four and five only log and count, and six hits the rickshaw and starts the
// retreat. Calls four and five leave trafficcar set, so the next traffic exit fires again without
// a new entry.
void TankControler::Fire() {
  char line[32];
  std::snprintf(line, sizeof line, "%g", static_cast<double>(k));
  Debug::Log(line);
  if (k <= 3.0f) {
    if (SoundManager::Instance) SoundManager::Instance->Tankfire();
    if (ParticleEffect* m = Muzzle.get()) m->Play();
    if (GameObject* a = anim.get()) Tweens::Restart(*a);
    if (GameObject* cam = Cam.get()) Tweens::Restart(*cam, "cam");
    if (GameObject* car = trafficcar.get())
      if (MoveObject* mo = car->GetComponent<MoveObject>()) mo->Move();
    trafficcar = {};
  } else if (k == 6.0f) {
    if (GameObject* a = anim.get()) Tweens::Restart(*a);
    if (GameObject* cam = Cam.get()) Tweens::Restart(*cam, "cam");
    if (SoundManager::Instance) SoundManager::Instance->Tankfire();
    // A rickshaw already in its crash hop is not crashed a second time.
    if (CarControls* player = CarControls::instance; player && !player->hopping()) player->Move();
    SetCrosshairSound(false);
    MoveReverse = true;
    SetOwnColliderEnabled(false);
    trafficcar = {};
  }
  k += 1.0f;
}

RK_REGISTER(TankControler) {
  r.field("Speed", &TankControler::Speed);
  r.field("Stopdistance", &TankControler::Stopdistance);
  r.field("Moveforword", &TankControler::Moveforword);
  r.field("MoveReverse", &TankControler::MoveReverse);
  r.field("layerMask", &TankControler::layerMask);
  r.field("Tankuperpart", &TankControler::Tankuperpart);
  r.field("croshair", &TankControler::croshair);
  r.field("Muzzle", &TankControler::Muzzle);
  r.field("anim", &TankControler::anim);
  r.field("Cam", &TankControler::Cam);
  r.field("k", &TankControler::k);
  r.field("trafficcar", &TankControler::trafficcar);
  r.op("Fire", &TankControler::Fire);
}

}  // namespace rk
