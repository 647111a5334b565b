#pragma once
// The pickups under a road carrier (a MoveObject without a vehicle) and their small helpers.
//
// Coin: the child of a carrier that reacts to the rickshaw (the object with CarControls) or the race
// opponent (tagged "AI") entering its trigger; its tag says what it gives: "Coin" (run coins + `coins`),
// "Boost" (a boost token), "Fuel" (a refill, once per placement). While the rickshaw's magnet runs and the
// rickshaw is nearer than `magnetEffectDistance`, a coin moves towards the magnet's field at kPull units
// per second. A taken coin switches itself off; `Restore()` (called by the spawner whenever its carrier is
// placed, and on every enable) brings it back at its place under the carrier.
// CoinMove: the same magnet pull for objects without a Coin. CoinEffect: the pickup sparkle, rising at
// `movespeed` units per second for `lifetime` seconds; then a `reused` sparkle (each coin keeps one, made
// at creation, so a pickup allocates nothing) switches itself off, any other destroys its object.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class Collider;
class MeshRenderer;
class Transform;

namespace pickup_tags {
inline constexpr char kCoin[] = "Coin";    // a coin: pays `coins`
inline constexpr char kBoost[] = "Boost";  // a boost token
inline constexpr char kFuel[] = "Fuel";    // a fuel can
}  // namespace pickup_tags

// Moves `t` towards `to` by at most Coin::kPull x dt (units, seconds), never past it.
void PullTowards(Transform& t, const glm::vec3& to, float dt);

class Coin : public Component {
 public:
  static constexpr float kPull = 30.0f;  // magnet pull, units per second

  int coins = 1;                       // coins given to the run
  ObjectTemplate effect;               // shown where the coin was taken (one copy, made at creation)
  float magnetEffectDistance = 12.0f;  // magnet attraction range, units
  glm::vec3 localStartPosition{0.0f};  // its place under the carrier
  bool localStartRecorded = false;     // localStartPosition holds its place (the origin is a place too)
  Ref<MeshRenderer> rend;              // its drawn mesh

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;

  // Back on the road: collider and mesh on, object active, at its place under the carrier.
  void Restore();
  void addCoins();
  void addAiCoins();

 private:
  void Take();               // hide, sparkle, sound
  Ref<GameObject> effect_;   // the copy of `effect`, shown again at each pickup
  void ToPool() const;       // the carrier goes back to its pool
  bool fuel_taken_ = false;  // a fuel can refills once per placement
};

class CoinMove : public Component {
 public:
  float AttractionRange = 12.0f;  // units
  void Update() override;
};

class CoinEffect : public Component {
 public:
  float lifetime = 0.6f;   // seconds
  float movespeed = 3.0f;  // units per second, upwards
  bool reused = false;     // switched off at the end (shown again later) rather than destroyed
  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0.0f;  // seconds since shown
};

}  // namespace rk
