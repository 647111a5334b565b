#pragma once
// TankControler: the enemy tank of the endless run. It comes down the centre lane towards the rickshaw,
// holds its place at `Stopdistance`, and shoots what passes through its trigger volume: the first three
// traffic vehicles (k = 1..3), then, after aiming at the rickshaw for two more passes, the rickshaw itself
// at the sixth (k = 6), which crashes it; then it backs away ahead and leaves the road at x < -100.
// Its look-ahead ray clears its path of traffic: pooled vehicles go back to their pool, other traffic is
// switched off; anything that is not traffic (no MoveObject) is left alone.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Collider;
struct FieldInfo;
class ParticleEffect;

class TankControler : public Component {
 public:
  float Speed = 10.0f;           // units per second, coming in (+x) and backing away (-x)
  float Stopdistance = -25.0f;   // world x where it holds its place
  bool Moveforword = true;       // coming towards the rickshaw
  bool MoveReverse = false;      // backing away ahead
  int layerMask = -1;            // layers its look-ahead ray clears (bit N = layer N)
  Ref<GameObject> Tankuperpart;  // the turret, turned towards the target
  Ref<GameObject> croshair;      // the on-screen crosshair; found by the name "croshair" when unset
  Ref<ParticleEffect> Muzzle;    // the muzzle flash
  Ref<GameObject> anim;          // carries the firing-recoil tween (played by its object)
  Ref<GameObject> Cam;           // the main camera's object, whose tween "cam" shakes at a shot
  float k = 1.0f;                // shot counter: 1..3 traffic, 4..5 aiming at the rickshaw, 6 the rickshaw
  Ref<GameObject> trafficcar;    // the traffic vehicle it aims at

  static constexpr float kRayLift = 0.5f;    // units above its origin where the ray starts
  static constexpr float kRayLength = 5.0f;  // units ahead (its own -x)
  static constexpr float kLeaveX = -100.0f;  // world x beyond which, backing away, it leaves the road

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Fire();

 private:
  void ClearPath();
  void Aim();
  void FollowWithCrosshair(GameObject* target);
  void SetCrosshairSound(bool on);
  void SetOwnColliderEnabled(bool on);

  GameObject* crosshair_target_ = nullptr;  // what the crosshair's follower was last given (compared only)
  // The crosshair's follower and its "worldObject" field, found at the first aim (the crosshair lives as
  // long as the scene).
  Component* follower_ = nullptr;
  const FieldInfo* follower_field_ = nullptr;
};

}  // namespace rk
