#pragma once
// The career rickshaw's sense of the map (on every drivable rickshaw template): the trigger volumes it drives
// into become stops (pick-up, drop-off, repair, fuel station), pickups (coins, checkpoints), toll-plaza
// animations and fines; collisions play the crash sound and roadside hits cost health.
//
// Fines cost 10 coins ("Currency" may go below 0); after a fine, red lights are not fined for 5 s.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"

namespace rk {

class AudioSource;
class Collider;
class Rigidbody;
class VehicleCamera;
struct AudioClip;
struct Collision;

class PlayerHandlerCarear : public Component {
 public:
  static inline PlayerHandlerCarear* Instance = nullptr;

  Ref<GameObject> player;  // its own object
  Ref<GameObject> driver;
  Ref<GameObject> pickpos;  // the stop volume last entered
  Ref<GameObject> Dummy1, Dummy2;
  Ref<Rigidbody> riged;
  Ref<VehicleCamera> FollowCamera;
  Ref<GameObject> exitpath;  // the path passengers walk away on
  Ref<GameObject> ExitPoint;
  Ref<GameObject> smoke;
  Ref<GameObject> fuelpoint;
  Ref<AudioSource> danger;
  const AudioClip* repair = nullptr;
  Ref<GameObject> SitAnimTrigger;  // tagged "Sit"
  bool ischallan = true;

  static constexpr float kStopDistance = 17.0f;   // m: the camera pulls back at stops
  static constexpr float kDriveDistance = 8.76f;  // m: the camera while driving
  static constexpr int kFine = 10;                // coins
  static constexpr int kCoinValue = 5;            // coins

  void ControlReset();
  void Fuelpointenabler();
  void challanoff();
  void CheckWrongDir(GameObject* other);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Routine enterwait();
  Routine exitwait();
  void StopAt(GameObject& volume);
  void Freeze(bool hold);
  void RedLight(GameObject& volume);
  void Challan_detuction();
  void SetCameraDistance(float distance);
};

}  // namespace rk
