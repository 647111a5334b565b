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
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

// Centre of the vehicle's box colliders during the jet ride (raised over the traffic); the ride's end puts
// back the centres the scene gave them.
constexpr glm::vec3 kBoxCentreJet{0.7334626f, 3.5f, 0.0f};
// Height of the pickups' container during the jet ride, units.
constexpr glm::vec3 kCollectablesRaised{0.0f, 2.5f, 0.0f};
// Seconds of game time: the jet ride once airborne, the tank from its appearance, the UFO from its
// appearance.
constexpr float kJetSeconds = 20.0f;
constexpr float kTankSeconds = 10.0f;
constexpr float kUfoSeconds = 20.0f;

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
  // The loop already playing this clip goes on: started again from its beginning it would stutter.
  const bool playing_it = a->clip == clip && a->isPlaying();
  a->clip = clip;
  if (!isboost && !playing_it) a->Play();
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
  if (InRace()) {
    // The race's boost button spends a stored boost; with none stored it does nothing.
    if (Endlessgameplaymanger::boostcount <= 0) return;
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
  // Earned during another phase, the ride waits for that phase to end (EndPhase starts it).
  if (phase_ != Phase::None) {
    jet_waiting_ = true;
    return;
  }
  BeginPhase(Phase::Jet);
  isControl = false;
  EngineClip(jetclip);
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  GameObject* container = gm ? gm->CollectableContainer.get() : nullptr;
  // The scene's own values, put back when the ride ends.
  box_centres_.clear();
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<BoxCollider*>(c.get())) box_centres_.push_back(b->center);
  if (container) container_position_ = container->transform().localPosition();
  jet_values_saved_ = true;
  if (container) container->transform().setLocalPosition(kCollectablesRaised);
  SetActive(Rikshawbody, false);
  SetActive(shadow, false);
  SetActive(Jet, true);
  PlayState(Vibrater, "Jet");
  if (gm)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Play();
  SetBoxCentres(kBoxCentreJet);
}

void CarControls::TakeOffComplete() {
  // A take-off event of a ride that a crash has already ended, or a second one, changes nothing.
  if (phase_ != Phase::Jet || jetbool) return;
  isControl = true;
  jetbool = true;
  Invoke("FinishFun", kJetSeconds);
}

// The ride leaves the run speed as it found it at both ends.
void CarControls::FinishFun() {
  if (phase_ != Phase::Jet) return;
  CancelInvoke("FinishFun");
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (gm)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Stop();
  EngineClip(rikshaw);
  RestoreJetValues();
  israycast = true;
  PlayState(Vibrater, "default");
  ContinueAfterAd();
}

void CarControls::RestoreJetValues() {
  jetbool = false;
  if (!jet_values_saved_) return;
  jet_values_saved_ = false;
  size_t i = 0;
  for (const auto& c : gameObject().components())
    if (auto* b = dynamic_cast<BoxCollider*>(c.get()); b && i < box_centres_.size())
      b->center = box_centres_[i++];
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
    if (GameObject* c = gm->CollectableContainer.get()) c->transform().setLocalPosition(container_position_);
}

// ----- Truck ride -----

void CarControls::StartTruckRide(MoveObject* truck) {
  GameObject& t = truck->gameObject();
  BeginPhase(Phase::Truck);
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
    truck->transform().SetParent(parent ? &parent->transform() : &transform());
    EngineClip(this->truck);
  }
  IsClimb = false;
}

bool CarControls::RidingTruck(const GameObject& truck) const {
  if (!truck.activeInHierarchy()) return false;
  const Transform* parent = truck.transform().parent();
  const GameObject* anchor = TruckParent.get();
  return parent == &transform() || (anchor && parent == &anchor->transform());
}

void CarControls::UnmountTruck(GameObject& t, bool release) {
  CarSpawner* spawner = carSpawner.get();
  ObjectPool* pool = objectPool.get();
  if (release)
    t.transform().SetParent(spawner ? &spawner->transform() : nullptr);
  else
    t.transform().SetParent(pool ? &pool->transform() : nullptr);
  if (Rigidbody* body = t.GetComponent<Rigidbody>())
    body->constraints = static_cast<RigidbodyConstraints>(Truckdefaultcons);
  if (MoveObject* mo = t.GetComponent<MoveObject>()) {
    mo->setEnabled(true);
    if (release) {
      mo->car = false;
      mo->Truck = true;
    }
  }
  if (!release) {
    // Back to the road as the copy it was: solid again, and no longer the ride's.
    if (BoxCollider* b = t.GetComponent<BoxCollider>()) b->setEnabled(true);
    TruckToClimb = {};
    IsClimb = false;
  }
}

Routine CarControls::TruckDriveRoutine() {
  co_await seconds(3.0f);
  isControl = true;
  co_await seconds(15.0f);
  isControl = false;
  co_await seconds(0.5f);
  // Only a truck still under the rickshaw is released; one that a revive has sent back to the pool
  // meanwhile is an ordinary parked copy again and stays as it is.
  bool released = false;
  if (GameObject* t = TruckToClimb.get(); t && RidingTruck(*t)) {
    UnmountTruck(*t, true);
    released = true;
  }
  if (GameObject* mesh = carMesh.get()) mesh->transform().setLocalPosition(kMeshRest);
  EngineClip(rikshaw);
  Climbed = false;
  IsClimb = false;
  Raylength = 1.2f;
  co_await seconds(0.25f);
  isControl = true;
  co_await seconds(1.0f);
  if (released)
    if (GameObject* t = TruckToClimb.get())
      if (BoxCollider* b = t->GetComponent<BoxCollider>()) b->setEnabled(true);
  if (phase_ == Phase::Truck) EndPhase();
}

// ----- Jump, tank, UFO -----

void CarControls::LandingShake() {
  GameObject* cam = carSpawner ? carSpawner->Cam.get() : nullptr;
  if (cam)
    Tweens::Restart(*cam, "cam");
  else
    Tweens::Restart("cam");
}

void CarControls::StartJump(MoveObject* ramp) {
  BeginPhase(Phase::Jump);
  Stopcollisiondetection = true;
  TruckTojump = &ramp->gameObject();
  DisableBox(ramp->gameObject());
  SetActive(ramp->pointingarrow, false);
  PlayState(Vibrater, "Jump");
  SetActive(shadow, false);
}

void CarControls::Finishjump() {
  if (phase_ != Phase::Jump) return;
  PlayState(Vibrater, "default");
  SetActive(shadow, true);
  Stopcollisiondetection = false;
  LandingShake();
  SweepTraffic();
  EndPhase();
}

void CarControls::StartTank(MoveObject* carrier) {
  BeginPhase(Phase::Tank);
  Stopcollisiondetection = true;
  TruckTojump = &carrier->gameObject();
  DisableBox(carrier->gameObject());
  SetActive(carrier->pointingarrow, false);
  SetActive(carrier->EnergyObj, false);
  PlayState(Vibrater, "Tank");
  SetActive(shadow, false);
}

void CarControls::ActivateTank() {
  if (phase_ != Phase::Tank) return;
  SetActive(Rikshawbody, false);
  SetActive(Tank, true);
  EngineClip(tank);
  Invoke("TanktoRikshaw", kTankSeconds);
}

void CarControls::FinishJumptotank() {
  if (phase_ != Phase::Tank) return;
  PlayState(Vibrater, "default");
  SetActive(shadow, true);
  Stopcollisiondetection = false;
  LandingShake();
  SweepTraffic();
}

void CarControls::TanktoRikshaw() {
  EngineClip(rikshaw);
  if (GameObject* t = Tank.get(); t && t->activeSelf()) ContinueAfterAd();
}

void CarControls::StartUfo(MoveObject* carrier) {
  BeginPhase(Phase::Ufo);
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
  if (phase_ != Phase::Ufo) return;
  SetActive(Rikshawbody, false);
  SetActive(UFO, true);
  EngineClip(ufoclip);
  Invoke("UFotoRikshaw", kUfoSeconds);
}

void CarControls::UFOLOOP() {
  if (phase_ != Phase::Ufo) return;
  PlayState(Vibrater, "UFOLOOP");
}

void CarControls::FinishjumpTOufo() {
  if (phase_ != Phase::Ufo) return;
  if (ParticleEffect* p = ufoparticle.get()) p->Play();
  Stopcollisiondetection = false;
  LandingShake();
  SweepTraffic();
}

void CarControls::UFotoRikshaw() {
  if (phase_ != Phase::Ufo) return;
  CancelInvoke("UFotoRikshaw");
  PlayState(Vibrater, "default");
  Ufo = false;
  EngineClip(rikshaw);
  ContinueAfterAd();
}

void CarControls::ActiveTrafficvehicles() {
  traffic_scratch_.clear();
  engine().FindGameObjectsWithTag(tags::kTraffic, traffic_scratch_);
  ActiveCars.assign(traffic_scratch_.begin(), traffic_scratch_.end());
  for (GameObject* o : traffic_scratch_) {
    // The truck being ridden goes back as the ordinary copy it was, not as a mounted one.
    if (o == TruckToClimb.get() && RidingTruck(*o)) UnmountTruck(*o, false);
    if (MoveObject* mo = o->GetComponent<MoveObject>()) mo->Adtostorage();
  }
}

// ----- Phases -----

const char* CarControls::phaseName() const {
  switch (phase_) {
    case Phase::None:
      return "";
    case Phase::Truck:
      return "truck";
    case Phase::Jump:
      return "jump";
    case Phase::Tank:
      return "tank";
    case Phase::Ufo:
      return "ufo";
    case Phase::Jet:
      return "jet";
  }
  return "";
}

bool CarControls::hopping() const { return hop_ && engine().scheduler().IsRunning(hop_); }

// The truck ride and the tank smash their way through traffic: the spawner sends its dense schedule
// while they run and the normal one after.
void CarControls::BeginPhase(Phase p) {
  phase_ = p;
  if (p == Phase::Truck || p == Phase::Tank)
    if (CarSpawner* s = carSpawner.get()) s->truckORtankstate_Traffic();
}

void CarControls::RickshawRestored() {
  if (phase_ == Phase::Tank || phase_ == Phase::Ufo || phase_ == Phase::Jet) EndPhase();
}

void CarControls::EndPhase() {
  const Phase was = phase_;
  phase_ = Phase::None;
  if (was == Phase::Truck || was == Phase::Tank)
    if (CarSpawner* s = carSpawner.get()) s->NormalStattrafic();
  CancelInvoke("TanktoRikshaw");
  CancelInvoke("UFotoRikshaw");
  CancelInvoke("FinishFun");
  if (was == Phase::Jet) {
    RestoreJetValues();
    // A ride that a crash ended before it was airborne gives the steering back.
    isControl = true;
    if (!isboost)
      if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
        if (ParticleEffect* p = gm->boostParticles.get()) p->Stop();
  }
  if (was == Phase::Jet || was == Phase::Tank || was == Phase::Ufo) {
    // A take-off that a crash cut short never lands: paid collisions come back with the rickshaw.
    Stopcollisiondetection = false;
    Ufo = false;
    PlayState(Vibrater, "default");
  }
  if (jet_waiting_) {
    jet_waiting_ = false;
    israycast = false;
    FunStart();
  }
}

}  // namespace rk
