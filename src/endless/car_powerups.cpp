// CarControls: boost, magnet, fuel, and the transformations (jet ride, truck ride, jump, tank, UFO), run as
// timed phases from the forward ray and from the body's animation events.
#include <algorithm>
#include <vector>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/race_opponent.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "shell/sound_manager.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

// Centre of the vehicle's box colliders on the road and during the jet ride (raised over the traffic).
constexpr glm::vec3 kBoxCentreRoad{0.7334626f, 1.0f, 0.0f};
constexpr glm::vec3 kBoxCentreJet{0.7334626f, 3.5f, 0.0f};
// Height of the pickups' container during the jet ride, units.
constexpr glm::vec3 kCollectablesRaised{0.0f, 2.5f, 0.0f};

void PlayState(const Ref<Animator>& a, const char* state) {
  if (Animator* anim = a.get()) anim->Play(state);
}

void DisableBox(GameObject& o) {
  if (BoxCollider* b = o.GetComponent<BoxCollider>()) b->setEnabled(false);
}

}  // namespace

void CarControls::EngineClip(const AudioClip* clip) {
  AudioSource* a = carAudioNormal.get();
  if (!a) return;
  a->clip = clip;
  if (!isboost) a->Play();
}

void CarControls::SetBoxCentres(const glm::vec3& centre) {
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<BoxCollider*>(c.get())) b->center = centre;
}

void CarControls::SweepTraffic() {
  traffic_scratch_.clear();
  engine().FindGameObjectsWithTag(tags::kTraffic, traffic_scratch_);
  ActiveCars.assign(traffic_scratch_.begin(), traffic_scratch_.end());
  for (GameObject* o : traffic_scratch_)
    if (MoveObject* mo = o->GetComponent<MoveObject>()) mo->Move();
}

// ----- Boost -----

void CarControls::BoostEffectPlay() {
  if (isboost) return;
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (InRace() && Endlessgameplaymanger::boostcount > 0) {
    Endlessgameplaymanger::boostcount -= 1;
    if (gm) gm->updateboost();
    SetOpponentFlag(engine(), "ismovecak", true);
    boostLength = 5.0f;
  } else {
    Endlessgameplaymanger::boostcount += 1;
    if (gm) gm->updateboost();
    if (Endlessgameplaymanger::boostcount != 3) return;
    Endlessgameplaymanger::boostcount = 0;
    if (gm) gm->updateboost();
  }
  GameObject* cam = carSpawner ? carSpawner->Cam.get() : nullptr;
  if (cam)
    Tweens::Restart(*cam, "boost");
  else
    Tweens::Restart("boost");
  isboost = true;
  boostRoutine = StartCoroutine(BoostRoutine());
}

Routine CarControls::BoostRoutine() {
  if (AudioSource* a = carAudioNormal.get()) a->Stop();
  if (AudioSource* a = carAudioBoost.get()) a->Play();
  co_await seconds(0.05f);
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Play();
  ScrollTexture::scrollSpeed += static_cast<float>(boostSpeed);
  boost_applied_ = true;
  co_await seconds(boostLength);
  ScrollTexture::scrollSpeed -= static_cast<float>(boostSpeed);
  boost_applied_ = false;
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Stop();
  Tweens::Rewind("boost");
  isboost = false;
  if (AudioSource* a = carAudioNormal.get()) a->Play();
  if (AudioSource* a = carAudioBoost.get()) a->Stop();
  boostRoutine = {};
  ContinueAfterAd();
}

// ----- Magnet and fuel -----

void CarControls::useMagnet() {
  if (magnetRoutine && engine().scheduler().IsRunning(magnetRoutine)) StopCoroutine(magnetRoutine);
  magnetRoutine = StartCoroutine(MagnetRoutine());
}

Routine CarControls::MagnetRoutine() {
  SetActive(magnetObject, true);
  magnet = true;
  if (AudioSource* a = magnetsgield.get()) a->Play();
  co_await seconds(coinMagnetTime);
  if (AudioSource* a = magnetsgield.get()) a->Stop();
  SetActive(magnetObject, false);
  magnet = false;
  magnetRoutine = {};
}

void CarControls::FuelRefill() {
  Endlessgameplaymanger::fuel += 30.0f;
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->updatefuel();
  if (SoundManager::Instance) SoundManager::Instance->MagnetPickSound();
}

// ----- Jet ride -----

void CarControls::FunStart() {
  isControl = false;
  EngineClip(jetclip);
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (gm)
    if (GameObject* c = gm->CollectableContainer.get()) c->transform().setLocalPosition(kCollectablesRaised);
  SetActive(Rikshawbody, false);
  SetActive(shadow, false);
  SetActive(Jet, true);
  PlayState(Vibrater, "Jet");
  if (gm)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Play();
  SetBoxCentres(kBoxCentreJet);
}

void CarControls::TakeOffComplete() {
  isControl = true;
  jetbool = true;
  Invoke("FinishFun", 20.0f);
}

// The ride leaves the run speed as it found it at both ends.
void CarControls::FinishFun() {
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (gm)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Stop();
  EngineClip(rikshaw);
  SetBoxCentres(kBoxCentreRoad);
  jetbool = false;
  israycast = true;
  PlayState(Vibrater, "default");
  if (gm)
    if (GameObject* c = gm->CollectableContainer.get()) c->transform().setLocalPosition(glm::vec3(0.0f));
  ContinueAfterAd();
}

// ----- Truck ride -----

void CarControls::StartTruckRide(MoveObject* truck) {
  GameObject& t = truck->gameObject();
  isControl = false;
  TruckToClimb = &t;
  DisableBox(t);
  IsClimb = true;
  truck->setEnabled(false);
  SetActive(truck->pointingarrow, false);
  Rigidbody* body = t.GetComponent<Rigidbody>();
  if (body) Truckdefaultcons = static_cast<int>(body->constraints);
  t.transform().SetParent(&transform());
  if (body) body->constraints = RigidbodyConstraints::FreezeAll;
  Climbed = true;
  Raylength = 5.0f;
  StartCoroutine(TruckDriveRoutine());
}

void CarControls::Climb() {
  if (!IsClimb) return;
  GameObject* mesh = carMesh.get();
  GameObject* anchor = Rikshawposition.get();
  if (mesh && anchor && glm::distance(mesh->transform().position(), anchor->transform().position()) > 0.01f) {
    const float f = std::clamp(5.0f * Time::deltaTime, 0.0f, 1.0f);
    Transform& m = mesh->transform();
    m.setPosition(m.position() + f * (anchor->transform().position() - m.position()));
    GameObject* truck = TruckToClimb.get();
    GameObject* truckAnchor = Truckposition.get();
    if (truck && truckAnchor) {
      Transform& tr = truck->transform();
      tr.setPosition(tr.position() + f * (truckAnchor->transform().position() - tr.position()));
    }
    return;
  }
  if (GameObject* truck = TruckToClimb.get()) {
    GameObject* parent = TruckParent.get();
    truck->transform().SetParent(parent ? &parent->transform() : nullptr);
    EngineClip(this->truck);
  }
  IsClimb = false;
}

Routine CarControls::TruckDriveRoutine() {
  co_await seconds(3.0f);
  isControl = true;
  co_await seconds(15.0f);
  isControl = false;
  co_await seconds(0.5f);
  if (GameObject* t = TruckToClimb.get()) {
    CarSpawner* spawner = carSpawner.get();
    t->transform().SetParent(spawner ? &spawner->transform() : nullptr);
    if (Rigidbody* body = t->GetComponent<Rigidbody>())
      body->constraints = static_cast<RigidbodyConstraints>(Truckdefaultcons);
    if (MoveObject* mo = t->GetComponent<MoveObject>()) {
      mo->setEnabled(true);
      mo->car = false;
      mo->Truck = true;
    }
  }
  if (GameObject* mesh = carMesh.get()) mesh->transform().setLocalPosition(kMeshRest);
  EngineClip(rikshaw);
  Climbed = false;
  Raylength = 1.2f;
  co_await seconds(0.25f);
  isControl = true;
  co_await seconds(1.0f);
  if (GameObject* t = TruckToClimb.get())
    if (BoxCollider* b = t->GetComponent<BoxCollider>()) b->setEnabled(true);
}

// ----- Jump, tank, UFO -----

void CarControls::StartJump(MoveObject* ramp) {
  Stopcollisiondetection = true;
  TruckTojump = &ramp->gameObject();
  DisableBox(ramp->gameObject());
  SetActive(ramp->pointingarrow, false);
  PlayState(Vibrater, "Jump");
  SetActive(shadow, false);
}

void CarControls::Finishjump() {
  PlayState(Vibrater, "default");
  SetActive(shadow, true);
  Stopcollisiondetection = false;
  GameObject* cam = carSpawner ? carSpawner->Cam.get() : nullptr;
  if (cam)
    Tweens::Restart(*cam, "cam");
  else
    Tweens::Restart("cam");
  SweepTraffic();
}

void CarControls::StartTank(MoveObject* carrier) {
  Stopcollisiondetection = true;
  TruckTojump = &carrier->gameObject();
  DisableBox(carrier->gameObject());
  SetActive(carrier->pointingarrow, false);
  SetActive(carrier->EnergyObj, false);
  PlayState(Vibrater, "Tank");
  SetActive(shadow, false);
}

void CarControls::ActivateTank() {
  SetActive(Rikshawbody, false);
  SetActive(Tank, true);
  EngineClip(tank);
  Invoke("TanktoRikshaw", 10.0f);
}

void CarControls::FinishJumptotank() { Finishjump(); }

void CarControls::TanktoRikshaw() {
  EngineClip(rikshaw);
  if (GameObject* t = Tank.get(); t && t->activeSelf()) ContinueAfterAd();
}

void CarControls::StartUfo(MoveObject* carrier) {
  Stopcollisiondetection = true;
  Ufo = true;
  stopeffectoncrash();
  TruckTojump = &carrier->gameObject();
  DisableBox(carrier->gameObject());
  SetActive(carrier->pointingarrow, false);
  SetActive(carrier->EnergyObj, false);
  PlayState(Vibrater, "UFO");
  SetActive(shadow, false);
}

void CarControls::ActivateUfo() {
  SetActive(Rikshawbody, false);
  SetActive(UFO, true);
  EngineClip(ufoclip);
  Invoke("UFotoRikshaw", 20.0f);
}

void CarControls::UFOLOOP() { PlayState(Vibrater, "UFOLOOP"); }

void CarControls::FinishjumpTOufo() {
  if (ParticleEffect* p = ufoparticle.get()) p->Play();
  Stopcollisiondetection = false;
  GameObject* cam = carSpawner ? carSpawner->Cam.get() : nullptr;
  if (cam)
    Tweens::Restart(*cam, "cam");
  else
    Tweens::Restart("cam");
  SweepTraffic();
}

void CarControls::UFotoRikshaw() {
  PlayState(Vibrater, "default");
  Ufo = false;
  EngineClip(rikshaw);
  ContinueAfterAd();
}

void CarControls::ActiveTrafficvehicles() {
  traffic_scratch_.clear();
  engine().FindGameObjectsWithTag(tags::kTraffic, traffic_scratch_);
  ActiveCars.assign(traffic_scratch_.begin(), traffic_scratch_.end());
  for (GameObject* o : traffic_scratch_)
    if (MoveObject* mo = o->GetComponent<MoveObject>()) mo->Adtostorage();
}

}  // namespace rk
