// AIRikshawControl: dodges (line, OtherLine, the side clearance, the lane change and the lean), the crash
// flight and the respawn blink.
#include <array>
#include <cmath>

#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/random.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "race/ai_rikshaw_control.h"
#include "shell/sound_manager.h"
#include "world/arc_flight.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

void Play(const Ref<ParticleEffect>& p) {
  if (ParticleEffect* e = p.get()) e->Play();
}
void Stop(const Ref<ParticleEffect>& p) {
  if (ParticleEffect* e = p.get()) e->Stop();
}

}  // namespace

// ----- Dodges -----

void AIRikshawControl::line(bool FullAccuracy) {
  if (!FullAccuracy && decision == 5) {
    // The fifth look-ahead dodge is skipped; changeline stays clear until the next change ends.
    decision = 1;
    return;
  }
  // One dodge at a time: a contact during a change would otherwise retarget it between two lanes.
  if (dodging() || crashed_) return;
  Transform& t = transform();
  glm::vec3 p = t.position();
  if (p.z < -kDodgeLimit) p.z = -kDodgeClamp;
  if (p.z > kDodgeLimit) p.z = kDodgeClamp;
  t.setPosition(p);
  if (!FullAccuracy) ++decision;
  OtherLine();
}

void AIRikshawControl::OtherLine() {
  if (dodging()) return;
  dodge_pending_ = true;
  dodge_wait_ = StartCoroutine(OtherLineRoutine());
}

Routine AIRikshawControl::OtherLineRoutine() {
  // Bounded at a run speed of 0 (RunSpeedWait).
  co_await seconds(RunSpeedWait(Random::Range(0.2f, 0.5f)));
  dodge_pending_ = false;
  dodge_wait_ = {};
  leftRight = Random::Range(0, 2);
  const float z = transform().position().z;
  if (!canSwitchLine(leftRight)) {
    changeline = true;
    co_return;
  }
  if (!(z > -kDodgeLimit && z < kDodgeLimit)) {
    changeline = true;
    co_return;
  }
  // The target is the lane marker nearest to one lane over; from an outer lane the outward side has no
  // lane, so the dodge turns inward.
  float to = NearestLane(z + (leftRight == 1 ? kLaneWidth : -kLaneWidth));
  if (std::fabs(to - z) < 0.5f * kLaneWidth) {
    leftRight = 1 - leftRight;
    to = NearestLane(z + (leftRight == 1 ? kLaneWidth : -kLaneWidth));
  }
  nextPos = to;
  if (leftRight == 0) {
    SwitchLine(false);
    DoSway(true);
  } else {
    SwitchLine(true);
    DoSway(false);
  }
}

bool AIRikshawControl::canSwitchLine(int leftRightSide) {
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  const glm::vec3 dir = leftRightSide == 1 ? t.forward() : -t.forward();
  const float l = vehicleLength;
  const std::array<float, 5> shifts = {l, l / 2.0f, 0.0f, -l / 2.0f, -l};
  for (float dx : shifts) {
    ++rays_;
    if (Physics::Raycast(p + glm::vec3(dx, kRayLift, 0.0f), dir, kSideRay, LayerChecktochangeline)) {
      // Blocked: the other side instead, untested.
      leftRight = leftRightSide == 1 ? 0 : 1;
      return true;
    }
  }
  if (!toway) return true;
  const double z = p.z;
  if (leftRightSide == 0 && z > 2.68 && z < 5.0) return false;
  if (leftRightSide == 1 && z > -5.0 && z < -2.68) return false;
  return true;
}

void AIRikshawControl::SwitchLine(bool right) {
  if (switchLineSequence) StopCoroutine(switchLineSequence);
  movespeed = right ? 2.0f : -2.0f;
  switchLineSequence = StartCoroutine(LaneChangeRoutine());
}

Routine AIRikshawControl::LaneChangeRoutine() {
  for (;;) co_await seconds(0.25f);
}

void AIRikshawControl::StopLaneChange() {
  if (dodge_wait_) StopCoroutine(dodge_wait_);
  dodge_wait_ = {};
  dodge_pending_ = false;
  if (switchLineSequence) StopCoroutine(switchLineSequence);
  switchLineSequence = {};
  if (movespeed != 0.0f) DoStable();
  movespeed = 0.0f;
}

void AIRikshawControl::DoSway(bool isLeft) {
  if (GameObject* mesh = carMesh.get())
    DOLocalRotate(mesh->transform(), isLeft ? leftRotation : rightRotation, animationSpeed);
}

void AIRikshawControl::DoStable() {
  if (GameObject* mesh = carMesh.get())
    DOLocalRotate(mesh->transform(), defaultRotation, defaultAnimationSpeed);
}

// ----- Crash and respawn -----

void AIRikshawControl::Move() {
  if (crashed_) return;
  crashed_ = true;
  SetCollidersEnabled(false);
  Play(Blast);
  if (AudioSource* a = carAudioNormal.get()) a->Stop();
  if (SoundManager* s = SoundManager::Instance) s->CrashSound();
  israycast = false;
  // A dodge under way ends with the crash: the respawn puts the AI in the centre lane.
  StopLaneChange();
  MoveToPos(carMesh, target, kFlightSpeed, lerpCurve, kFlightHeight);
}

RoutineHandle AIRikshawControl::MoveToPos(Ref<GameObject> Trans, Ref<GameObject> moveto, float speed,
                                          HopCurve curve, float maxMagnitude) {
  return StartCoroutine(FlightRoutine(std::move(Trans), std::move(moveto), speed, curve, maxMagnitude));
}

Routine AIRikshawControl::FlightRoutine(Ref<GameObject> trans, Ref<GameObject> moveto, float speed,
                                        HopCurve curve, float maxMagnitude) {
  // A mesh or target that is gone ends the flight early; the respawn still follows.
  co_await ArcFlight(std::move(trans), std::move(moveto), speed, curve, maxMagnitude, ArcStart::Current);
  AfterColision();
}

void AIRikshawControl::AfterColision() {
  if (GameObject* mesh = carMesh.get()) mesh->transform().setLocalPosition(kMeshRest);
  ContinueAfterAd();
}

void AIRikshawControl::ContinueAfterAd() {
  crashed_ = true;
  StopLaneChange();
  SetCollidersEnabled(false);
  Transform& t = transform();
  glm::vec3 p = t.position();
  p.z = 0.0f;
  t.setPosition(p);
  Ismove = false;
  ismovecak = true;
  Play(spawnparticle);
  if (AudioSource* a = carAudioNormal.get()) a->Play();
  if (SoundManager* s = SoundManager::Instance) s->RespawnSound();
  israycast = false;
  if (GameObject* mesh = carMesh.get()) mesh->SetActive(false);
  StartCoroutine(RespawnRoutine());
}

Routine AIRikshawControl::RespawnRoutine() {
  co_await seconds(0.2f);
  for (int blink = 1; blink <= kBlinks; ++blink) {
    if (GameObject* mesh = carMesh.get()) mesh->SetActive(!mesh->activeSelf());
    co_await seconds(kBlinkSeconds);
    if (blink >= 21) Stop(spawnparticle);
  }
  israycast = true;
  changeline = true;
  if (GameObject* mesh = carMesh.get()) mesh->SetActive(true);
  crashed_ = false;
  SetCollidersEnabled(true);
}

}  // namespace rk
