/*
 * Trigger contacts drive the pickups: OnTriggerEnter looks at the pickup's own tag and at who
 * touched it, then either takes a single coin through Take or sends the whole carrier away through
 * ToPool. Restore undoes the taking and the magnet's displacement, so the same objects serve
 * placement after placement. Each frame MagnetPulling decides whether the magnet reaches an object
 * and PullTowards moves it; Coin and CoinMove share both helpers.
 */
#include "world/coin.h"

#include <glm/geometric.hpp>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/race_opponent.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/progress_store.h"
#include "shell/sound_manager.h"
#include "world/move_object.h"

namespace rk {

void PullTowards(Transform& t, const glm::vec3& to, float dt) {
  const glm::vec3 at = t.position();
  const glm::vec3 d = to - at;
  const float len = glm::length(d);
  const float step = Coin::kPull * dt;
  // Landing on the target when it is within one step prevents overshoot and also keeps a zero
  // length out of the division. With dt 0.02 the step is 0.6: from 2 units away the object covers
  // 0.6 / 2 = 0.3 of the way, from 0.5 away it lands on `to`.
  t.setPosition(len <= step || len <= 0.0f ? to : at + d * (step / len));
}

namespace {

// The magnet's field when the rickshaw's magnet runs and the rickshaw is within `range` of `at`.
GameObject* MagnetPulling(const glm::vec3& at, float range) {
  CarControls* car = CarControls::instance;
  if (!car || !car->magnet) return nullptr;
  GameObject* field = car->magnetObject.get();
  if (!field) return nullptr;
  // The range is measured to the rickshaw, although the pull goes to the field object. At exactly
  // `range` there is no pull.
  if (glm::length(car->transform().position() - at) >= range) return nullptr;
  return field;
}

}  // namespace

// ----- Coin -----

void Coin::Awake() {
  // Recorded before Update can let the magnet drag the coin off; Restore needs the undisturbed
  // place.
  localStartPosition = transform().localPosition();
  localStartRecorded = true;
  if (effect) {
    GameObject* fx = engine().Instantiate(effect);
    // Without this flag the copy would destroy itself after its first showing and leave effect_
    // empty for later pickups.
    if (CoinEffect* e = fx->GetComponent<CoinEffect>()) e->reused = true;
    fx->SetActive(false);
    effect_ = fx;
  }
}

void Coin::OnEnable() { Restore(); }

void Coin::Restore() {
  fuel_taken_ = false;
  if (Collider* c = GetComponent<Collider>()) c->setEnabled(true);
  if (MeshRenderer* r = rend.get()) r->setEnabled(true);
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  // Before Awake has recorded a place, the coin stays where it is instead of jumping to the
  // default origin.
  if (localStartRecorded) transform().setLocalPosition(localStartPosition);
}

void Coin::Update() {
  if (GameObject* field = MagnetPulling(transform().position(), magnetEffectDistance))
    PullTowards(transform(), field->transform().position(), Time::deltaTime);
}

void Coin::OnTriggerEnter(Collider& other) {
  // The rickshaw's solid box and its trigger may both enter in one step: the first takes the pickup.
  if (!gameObject().activeInHierarchy()) return;
  GameObject& o = other.gameObject();
  CarControls* car = o.GetComponent<CarControls>();
  const bool ai = o.CompareTag(tags::kAI);
  const bool race = ProgressPrefs::Get().GetInt("Multiplayer") == 1;
  if (gameObject().CompareTag(pickup_tags::kCoin)) {
    if (car) {
      addCoins();
      return;
    }
    if (ai) {
      addAiCoins();
      return;
    }
  }
  if (gameObject().CompareTag(pickup_tags::kBoost)) {
    if (ai) {
      ToPool();
      SetOpponentFlag(engine(), "Ismove", true);
      return;
    }
    if (car) {
      ToPool();
      if (ParticleEffect* p = car->boosteffect.get()) p->Play();
      if (SoundManager::Instance) SoundManager::Instance->BoostPickSound();
      if (race) {
        // In the race a boost is saved as a token in the shared count; otherwise its effect starts
        // at once.
        Endlessgameplaymanger::boostcount += 1;
        if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->updateboost();
      } else {
        car->BoostEffectPlay();
      }
      return;
    }
  }
  if (gameObject().CompareTag(pickup_tags::kFuel) && car && !fuel_taken_) {
    // Set before the carrier leaves and cleared only by Restore, so a second collider of the
    // rickshaw cannot refill again in the same placement.
    fuel_taken_ = true;
    ToPool();
    car->FuelRefill();
  }
}

void Coin::Take() {
  if (MeshRenderer* r = rend.get()) r->setEnabled(false);
  if (GameObject* fx = effect_.get()) {
    fx->SetActive(false);  // a sparkle still rising starts again here
    // The sparkle is placed before it is switched on, and switching it on resets its age through
    // CoinEffect::OnEnable.
    fx->transform().setPosition(transform().position());
    fx->transform().setRotation(transform().rotation());
    fx->SetActive(true);
  }
  if (Collider* c = GetComponent<Collider>()) c->setEnabled(false);
  if (SoundManager::Instance) SoundManager::Instance->CoinSound();
  gameObject().SetActive(false);
}

void Coin::addCoins() {
  Take();
  Endlessgameplaymanger::coins += static_cast<float>(coins);
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->updatcoins();
}

void Coin::addAiCoins() { Take(); }

// Acts on the parent, so everything under the carrier leaves with the pickup. A carrier without a
// MoveObject is just switched off, and a pickup without a parent is left as it is.
void Coin::ToPool() const {
  Transform* parent = transform().parent();
  if (!parent) return;
  if (MoveObject* m = parent->gameObject().GetComponent<MoveObject>())
    m->Adtostorage();
  else
    parent->gameObject().SetActive(false);
}

// ----- CoinMove -----

void CoinMove::Update() {
  if (GameObject* field = MagnetPulling(transform().position(), AttractionRange))
    PullTowards(transform(), field->transform().position(), Time::deltaTime);
}

// ----- CoinEffect -----

void CoinEffect::OnEnable() { age_ = 0.0f; }

void CoinEffect::Update() {
  transform().Translate({0.0f, movespeed * Time::deltaTime, 0.0f});
  age_ += Time::deltaTime;
  // With the defaults, 0.6 seconds at 3 units per second, the sparkle rises about 1.8 units before
  // it ends.
  if (age_ < lifetime) return;
  if (reused)
    gameObject().SetActive(false);
  else
    engine().Destroy(&gameObject());
}

RK_REGISTER(Coin) {
  r.field("coins", &Coin::coins);
  r.field("magnetEffectDistance", &Coin::magnetEffectDistance);
  r.field("localStartPosition", &Coin::localStartPosition);
  r.field("localStartRecorded", &Coin::localStartRecorded);
  r.field("rend", &Coin::rend);
  r.op("addCoins", &Coin::addCoins);
  r.op("addAiCoins", &Coin::addAiCoins);
  r.op("Restore", &Coin::Restore);
}

RK_REGISTER(CoinMove) { r.field("AttractionRange", &CoinMove::AttractionRange); }

RK_REGISTER(CoinEffect) {
  r.field("lifetime", &CoinEffect::lifetime);
  r.field("movespeed", &CoinEffect::movespeed);
  r.field("reused", &CoinEffect::reused);
}

}  // namespace rk
