// CarControls: the forward ray, paid collisions and the bounce-back, the crash hop, the blink, the revive
// and the contacts of the vehicle.
#include <algorithm>
#include <cmath>
#include <string>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/race_opponent.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/store/progress_store.h"
#include "shell/sound_manager.h"
#include "world/arc_flight.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

// Bounce-back glide: z closes 20 x the remaining distance per second.
constexpr float kGlideRate = 20.0f;
// Longest share of the remaining distance one glide step may close. Normal frames (below 0.045 s) close
// less than this; longer frames are held to it, so the glide never passes its lane and its arrival test
// (distance below 0.001) is still met from the side it approaches from.
constexpr float kGlideMaxShare = 0.9f;
constexpr float kArrived = 0.001f;
// Lateral bounds of the bounce-back table, units from the centre lane.
constexpr float kCentreBand = 0.75f;
constexpr float kInnerBand = 3.2f;
constexpr float kOuterBand = 5.7f;

float Z(const Transform& t) { return t.position().z; }

void Play(const Ref<ParticleEffect>& p) {
  if (ParticleEffect* e = p.get()) e->Play();
}
void Stop(const Ref<ParticleEffect>& p) {
  if (ParticleEffect* e = p.get()) e->Stop();
}
void TakeCoins(float amount) {
  // Coins stop at zero, so a charge larger than the balance takes what is there: 10 coins less 15
  // leaves 0. PaidCollision() relies on this, since it accepts any balance above zero.
  Endlessgameplaymanger::coins = std::max(0.0f, Endlessgameplaymanger::coins - amount);
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->updatcoins();
}

void TakeFuel(float amount) {
  // Unlike coins, fuel is not clamped here. The manager is refreshed after the subtraction so that
  // it works from the new amount.
  Endlessgameplaymanger::fuel -= amount;
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->updatefuel();
}

}  // namespace

// ----- Forward ray -----

void CarControls::AnimateTraffic() {
  // With the ray switched off, as during a crash hop or a blink, the remembered vehicle is dropped
  // too, so a later hit on it counts as a new collision.
  if (!israycast) {
    paid_vehicle_ = {};
    return;
  }
  // The origin is lifted half a unit above the body's position. The ray runs along negative local
  // x, which is this model's forward direction.
  const glm::vec3 origin = transform().position() + glm::vec3(0.0f, 0.5f, 0.0f);
  RaycastHit hit;
  if (!Physics::Raycast(origin, -transform().right(), Raylength, LayerToAnimate, hit) || !hit.gameObject) {
    paid_vehicle_ = {};
    return;
  }
  GameObject& other = *hit.gameObject;
  // The same vehicle can stay in the ray for many frames. Remembering it charges the coins once; a
  // different hit, or none, clears the memory.
  const bool paid_already = paid_vehicle_.get() == &other;
  if (!paid_already) paid_vehicle_ = {};
  const bool construction = other.CompareTag(tags::kConstruction);
  const bool train = other.CompareTag(tags::kTrain);
  if (MoveObject* mo = other.GetComponent<MoveObject>()) {
    const bool carrier = mo->Trucktoclimbed || mo->Trucktojump || mo->TruckTank || mo->TruckUfo;
    if (carrier && phase_ != Phase::None && !isboost)
      mo->Move();  // one phase at a time: a carrier met during one is knocked away
    else if (mo->Trucktoclimbed && !Climbed && !isboost && !Ufo)
      StartTruckRide(mo);
    else if ((Climbed || Ufo) && !isboost)
      mo->Move();
    else if (mo->Trucktojump && !isboost)
      StartJump(mo);
    else if (mo->TruckTank && !isboost)
      StartTank(mo);
    else if (mo->TruckUfo && !isboost)
      StartUfo(mo);
    else if (Stopcollisiondetection || isboost || construction) {
      // Boosting sends ordinary traffic away without charge. Under Stopcollisiondetection alone
      // the vehicle is ignored, and construction is left to the block further down.
      if (isboost && !construction) mo->Move();
    } else if (!paid_already) {
      PaidCollision(mo);
      // If PaidCollision() ended in a crash, the ray is now off and the next call clears this
      // reference again.
      paid_vehicle_ = &other;
    }
  }
  // Boost gives no protection from construction, but the UFO does. Move() switches the ray off, so
  // the fuel is charged once per crash and not on each frame.
  if (construction && !Ufo) {
    Move();
    TakeFuel(20.0f);
  }
  if (train) {
    Move();
    Endlessgameplaymanger::fuel -= 30.0f;
    TakeCoins(40.0f);
    if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->updatefuel();
  }
}

// Any balance above zero buys a bounce-back: the coins are taken and the flags set here steer
// BounceBack(). With no coins the vehicle crashes instead, and the hop ends in revive().
void CarControls::PaidCollision(MoveObject* hit) {
  if (vibrateOnHit) Device::Vibrate();
  if (Endlessgameplaymanger::coins > 0.0f) {
    if (InRace()) SetOpponentFlag(engine(), "Ismove", true);
    TakeCoins(15.0f);
    hit->Iscollide = true;
    Play(CollisionParticles);
    if (SoundManager::Instance) SoundManager::Instance->Coindrop();
    // A speed above 7 drops to 6, while 7 or less is kept: 12 becomes 6, 6.5 stays 6.5.
    // BounceBack() sets highSpeed again on arrival.
    if (ScrollTexture::scrollSpeed > 7.0f) ScrollTexture::scrollSpeed = 6.0f;
    Iscollision = true;
    Ismove = true;
    Autoadjusttoline = false;
    IsVibrate = true;
    const float z = Z(transform());
    // The centre case is decided once, at impact, because the glide itself changes z. The bounds
    // are exclusive: z = 0.5 is central, z = 0.75 is not.
    Ismovecent = z > -kCentreBand && z < kCentreBand;
  } else {
    // This must be set before Move(), which picks the hop's final action from it at the start of
    // the flight.
    isrevive = true;
    Move();
  }
}

// ----- Bounce-back -----

bool CarControls::Glide(int k, float s, float& d) {
  // Infinity stands for "no marker", so a bad index or a vanished marker cannot pass for an
  // arrival.
  d = std::numeric_limits<float>::infinity();
  GameObject* marker = k >= 0 && static_cast<size_t>(k) < candidates.size() ? candidates[k].get() : nullptr;
  if (!marker) return false;
  Transform& t = transform();
  glm::vec3 p = t.position();
  const float mz = Z(marker->transform());
  d = std::fabs(mz - p.z);
  // The sign s gives the direction and d the size. At 2 units with s = -1, a 0.016 s frame moves
  // -0.64; a 0.1 s frame would ask for -4 and is held to -1.8.
  float step = s * kGlideRate * d * Time::deltaTime;
  if (s * (mz - p.z) > 0.0f) step = BoundedStep(step, kGlideMaxShare * d);
  p.z += step;
  t.setPosition(p);
  if (Animator* a = Vibrater.get()) a->Play("vibration");
  // d was measured before this frame's step, so arrival is reported on a frame that already began
  // within the tolerance.
  return d < kArrived;
}

// Chooses a lane marker from z. Above 3.2 the glide goes down to marker 3, and from 0 to 3.2 down
// to marker 2; below -3.2 it goes up to marker 1, and from -3.2 to 0 up to marker 2. Without
// Ismovecent, nothing moves at 5.7 or beyond on either side. Arrival clears Iscollision and
// restores the run speed.
void CarControls::BounceBack() {
  const float high = static_cast<float>(highSpeed);
  // This is a reference, so each Z(t) below reads the position as the preceding Glide() left it.
  const Transform& t = transform();
  float d = 0.0f;
  if (Z(t) > 0.0f && !Ismovecent && Z(t) < kOuterBand) {
    if (Z(t) > kInnerBand || !Ismove) {
      // Clearing Ismove locks in the outer lane. A glide that starts at z = 3.5 keeps heading for
      // marker 3 after passing 3.2, where the next block would otherwise turn it towards marker 2.
      Ismove = false;
      if (Glide(3, -1.0f, d)) {
        Iscollision = false;
        minDistance = d;
        ScrollTexture::scrollSpeed = high;
      }
    }
    if (Z(t) < kInnerBand && Ismove) {
      if (Glide(2, -1.0f, d)) {
        ScrollTexture::scrollSpeed = high;
        minDistance = d;
        Iscollision = false;
        Ismove = false;
      }
    }
  }
  if (Z(t) < 0.0f && !Ismovecent && Z(t) > -kOuterBand) {
    if (Z(t) < -kInnerBand || !Ismove) {
      // The same lock for the negative side: from z = -3.5 the glide stays with marker 1 after
      // passing -3.2.
      Ismove = false;
      if (Glide(1, 1.0f, d)) {
        minDistance = d;
        Iscollision = false;
        ScrollTexture::scrollSpeed = high;
      }
    }
    if (Z(t) > -kInnerBand && Ismove) {
      if (Glide(2, 1.0f, d)) {
        minDistance = d;
        Iscollision = false;
        Ismove = false;
        ScrollTexture::scrollSpeed = high;
      }
    }
  }
  // Both side blocks require Ismovecent to be false, so a central hit is handled here alone, until
  // arrival clears the flag.
  if (Ismovecent) {
    if (Glide(3, 1.0f, d)) {
      minDistance = d;
      Ismovecent = false;
      Iscollision = false;
      ScrollTexture::scrollSpeed = high;
    }
  }
}

// ----- Crash -----

void CarControls::Move() {
  // Colliders and the ray stay off through the hop and what follows it; BlinkRoutine() switches
  // them on again.
  SetCollidersEnabled(false);
  Play(Blast);
  if (AudioSource* a = carAudioNormal.get()) a->Stop();
  if (AudioSource* a = carAudioBoost.get()) a->Stop();
  if (SoundManager::Instance) SoundManager::Instance->CrashSound();
  // The final action is fixed here, so changing isrevive during the flight has no effect on this
  // hop. The handle is kept for hopping().
  israycast = false;
  hop_ = MoveToPos(carMesh.get(), target.get(), glm::vec3(0.0f), glm::vec3(1.0f),
                   isrevive ? &CarControls::revive : &CarControls::AfterColision, 15.0f, lerpCurve, 10.0f);
}

// The rotation and scale arguments are ignored. The caller has to store the returned handle if
// hopping() is to see this flight.
RoutineHandle CarControls::MoveToPos(GameObject* Trans, GameObject* moveto, glm::vec3 /*RotateTo*/,
                                     glm::vec3 /*scaleTo*/, void (CarControls::*action)(), float speed,
                                     HopCurve curve, float maxMagnitude) {
  return StartCoroutine(HopRoutine(Trans, moveto, action, speed, std::move(curve), maxMagnitude));
}

// Starts the same hop with a chosen body, target, speed and magnitude, but leaves colliders,
// sounds and the ray as they are.
void CarControls::MoveToPosNamed(GameObject* Trans, GameObject* moveto, float speed, float maxMagnitude) {
  hop_ = MoveToPos(Trans, moveto, glm::vec3(0.0f), glm::vec3(1.0f),
                   isrevive ? &CarControls::revive : &CarControls::AfterColision, speed, lerpCurve,
                   maxMagnitude);
}

// The parameters are taken by value because the coroutine keeps using them after the caller has
// returned.
Routine CarControls::HopRoutine(Ref<GameObject> trans, Ref<GameObject> moveto, void (CarControls::*action)(),
                                float speed, HopCurve curve, float maxMagnitude) {
  // A body or target that is gone ends the flight early; the action still runs, so a crash always ends.
  co_await ArcFlight(std::move(trans), std::move(moveto), speed, std::move(curve), maxMagnitude,
                     ArcStart::Current);
  if (action) (this->*action)();
}

void CarControls::AfterColision() {
  if (GameObject* mesh = carMesh.get()) mesh->transform().setLocalPosition(kMeshRest);
  // Effects are ended before the blink. Ending a boost restarts the normal engine loop, which
  // BlinkRoutine() then finds playing and leaves alone.
  stopeffectoncrash();
  ContinueAfterAd();
}

void CarControls::revive() {
  // Cleared first so that the next crash ends in AfterColision() unless it too finds no coins.
  isrevive = false;
  // Once the run has ended (the rickshaw drives off) there is nothing to revive: a hit with no coins left
  // ends its hop like a paid one, and the revive panel stays closed.
  if (Endlessgameplaymanger::gameOver) {
    AfterColision();
    return;
  }
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) {
    SetActive(gm->revivepanel, true);
    gm->stargame = false;
  }
  // Both values change together because BounceBack() copies highSpeed into scrollSpeed; lowering
  // the scroll speed alone would be undone by the next bounce.
  highSpeed = 4;
  ScrollTexture::scrollSpeed = 4.0f;
}

// The shared way back to the rickshaw, used after a paid crash and at the end of the boost, jet,
// tank and UFO.
void CarControls::ContinueAfterAd() { StartCoroutine(BlinkRoutine()); }

// Hides the body, then toggles it 35 times, about 2.8 s in all (0.2 + 35 x 0.075). Starting
// hidden, an odd number of toggles leaves it visible, which matters for the early return taken
// under Ufo.
Routine CarControls::BlinkRoutine() {
  Play(spawnparticle);
  // An engine loop still playing goes on (a blink begun during another must not restart it).
  if (AudioSource* a = carAudioNormal.get(); a && !a->isPlaying()) a->Play();
  if (SoundManager::Instance) SoundManager::Instance->RespawnSound();
  israycast = false;
  SetActive(carMesh, false);
  co_await seconds(0.2f);
  for (int toggles = 1; toggles <= 35; ++toggles) {
    if (GameObject* mesh = carMesh.get()) mesh->SetActive(!mesh->activeSelf());
    co_await seconds(0.075f);
    if (toggles > 20) Stop(spawnparticle);
  }
  israycast = true;
  // A blink during the UFO ride gives back the ray but leaves models, colliders and phase alone.
  // UFotoRikshaw() clears Ufo before its own blink, so that one runs to the end.
  if (Ufo) co_return;
  SetActive(carMesh, true);
  // The tank must be off before TanktoRikshaw() runs, because that method starts another blink if
  // it finds the tank active.
  SetActive(Tank, false);
  SetActive(UFO, false);
  SetActive(Jet, false);
  SetActive(Rikshawbody, true);
  TanktoRikshaw();
  SetCollidersEnabled(true);
  // Kept last: ending the phase can start a waiting jet ride, which hides the rickshaw body and
  // switches the ray off. The lines above would undo that if they ran later.
  RickshawRestored();
}

void CarControls::stopeffectoncrash() {
  Scheduler& s = engine().scheduler();
  // A stopped coroutine does not reach its own closing steps, so they are carried out here for the
  // magnet and, below, for the boost.
  if (magnetRoutine && s.IsRunning(magnetRoutine)) {
    StopCoroutine(magnetRoutine);
    magnetRoutine = {};
    if (AudioSource* a = magnetsgield.get()) a->Stop();
    SetActive(magnetObject, false);
    magnet = false;
  }
  if (boostRoutine && s.IsRunning(boostRoutine)) {
    StopCoroutine(boostRoutine);
    boostRoutine = {};
    // BoostRoutine() waits 0.05 s before adding its speed. A crash within that wait has nothing to
    // take back, and subtracting anyway would slow the run.
    if (boost_applied_) ScrollTexture::scrollSpeed -= static_cast<float>(boostSpeed);
    boost_applied_ = false;
    if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) Stop(gm->boostParticles);
    Tweens::Rewind("boost");
    isboost = false;
    if (AudioSource* a = carAudioNormal.get()) a->Play();
    if (AudioSource* a = carAudioBoost.get()) a->Stop();
  }
}

void CarControls::Crash() { StartCoroutine(CrashRoutine()); }

Routine CarControls::CrashRoutine() {
  // The crash may come while a blink has the body hidden.
  if (GameObject* mesh = carMesh.get(); mesh && !mesh->activeSelf()) mesh->SetActive(true);
  crash = true;
  GameObject* rider = motorRider.get();
  if (rider && motorRiderRagdoll && *motorRiderRagdoll) {
    if (BoxCollider* box = GetComponent<BoxCollider>()) box->setEnabled(false);
    // The ragdoll takes its position and rotation from the rider, so it is created before the
    // rider is destroyed.
    engine().Instantiate(*motorRiderRagdoll, rider->transform().position(), rider->transform().rotation());
    engine().Destroy(rider);
  }
  co_await seconds(1.5f);
  ProgressStore& store = ProgressPrefs::Get();
  const float distance = Endlessgameplaymanger::distance;
  float extra = 0.0f;
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) extra = gm->extraCoins;
  // The sum is cut to a whole number after the extra coins are added: distance 1.5 with 10.7 extra
  // gives 310.7, so 310 is banked.
  store.SetInt("coins", store.GetInt("coins") + static_cast<int>(distance * 200.0f + extra));
  Endlessgameplaymanger::gameOver = true;
  if (distance > store.GetFloat("bestDistance")) store.SetFloat("bestDistance", distance);
  // Destroying the vehicle comes last, once the coins and best distance are stored.
  engine().Destroy(&gameObject());
}

// ----- Contacts -----

void CarControls::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  // These three carry the traffic tag but must not be knocked away. They are told apart by exact
  // object name, so renaming a prefab breaks the exception.
  if (o.CompareTag(tags::kTraffic) && o.name != "boost(Clone)" && o.name != "magnet(Clone)" &&
      o.name != "ContructionArea(Clone)") {
    if (MoveObject* mo = o.GetComponent<MoveObject>()) mo->Move();
  }
  if (o.CompareTag(tags::kAI)) MeetOpponent(o);
  // Contact through the trigger crashes the vehicle without the fuel and coin charge that the ray
  // applies for a train.
  if (o.CompareTag(tags::kTrain)) Move();
}

void CarControls::OnCollisionEnter(const Collision& col) {
  GameObject* o = col.gameObject;
  if (!o) return;
  // Thrown cylinders and letters belong to their throwing point, which throws them again: taken, they
  // are switched off rather than destroyed, so a throw never has to make a new one.
  if (o->CompareTag(tags::kCylinder)) {
    o->SetActive(false);
    TakeFuel(20.0f);
    TakeCoins(15.0f);
    Move();
    return;
  }
  if (o->CompareTag(tags::kLetter)) {
    if (SoundManager::Instance) SoundManager::Instance->LetterPickSound();
    o->SetActive(false);
    if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->LetterCall();
    return;
  }
  // A magnet or fuel carrier goes back to the pool it came from under its pool identifier; one placed by
  // the collectables spawner has no pool identifier and is only switched off (its own Adtostorage).
  MoveObject* mo = o->GetComponent<MoveObject>();
  if (o->name == "magnet(Clone)") {
    // The carrier is put away even when a boost or the UFO means the magnet itself is not granted.
    if (mo) mo->Adtostorage();
    if (!isboost && !Ufo) {
      Play(MagnetParticles);
      if (SoundManager::Instance) SoundManager::Instance->MagnetPickSound();
      // A second magnet replaces the first, so the time starts again at coinMagnetTime and is not
      // added to what was left.
      if (magnetRoutine && engine().scheduler().IsRunning(magnetRoutine)) StopCoroutine(magnetRoutine);
      magnetRoutine = {};
      useMagnet();
    }
  } else if (o->name == "fuel(Clone)") {
    if (mo) mo->Adtostorage();
    // Just the effect is played here; the fuel itself is added by FuelRefill().
    Play(fuelParticles);
  }
}

// ----- Helpers -----

void CarControls::SetCollidersEnabled(bool enabled) {
  collider_scratch_.clear();
  gameObject().GetComponents<Collider>(collider_scratch_);
  for (Collider* c : collider_scratch_) c->setEnabled(enabled);
}

// ----- Race opponent -----

void CarControls::MeetOpponent(GameObject& opponent) {
  // The opponent's script is found by its "changeline" field through the registry, so no concrete
  // type is needed. The first component with that field is used and the search ends.
  for (const auto& c : opponent.components()) {
    const TypeInfo* type = Registry::Of(*c);
    if (!type || !type->FindField("changeline")) continue;
    Component* ai = c.get();
    MemberResult changeline = Registry::Get(ai, *type, "changeline");
    const bool* set = std::get_if<bool>(&changeline.value);
    if (set && *set) {
      MemberResult box = Registry::Get(ai, *type, "linechangercollider");
      if (const ObjectValue* ov = std::get_if<ObjectValue>(&box.value); ov && ov->object)
        if (BoxCollider* b = ov->object->GetComponent<BoxCollider>()) b->setEnabled(false);
      // The flag is lowered before "line" is called, so that call sees it false.
      Registry::Set(ai, *type, "changeline", Value{false});
      const Value arg{true};
      Registry::Call(ai, *type, "line", std::span<const Value>(&arg, 1));
    }
    // Raised on each meeting: the first one, with the flag down, does just this, and a later one
    // that finds it still up also calls "line".
    Registry::Set(ai, *type, "changeline", Value{true});
    return;
  }
}

}  // namespace rk
