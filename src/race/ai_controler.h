#pragma once
// AIControler: pushes an AI vehicle sideways onto a lane marker after its look-ahead ray meets traffic.
// The traffic it meets is sent ahead (`Iscollide`); the push closes 20 x the remaining distance per second
// and ends within 0.001 units of the marker. Markers 1, 2 and 3 of the spawner's `candidates` are the lane
// left of the centre, the centre lane and the lane right of it. The nearest-marker search stops after the
// first hit (`IsVibrate` is never cleared). Like the game's own, the push runs only in frames in which the
// ray (when on) meets something. It always moves towards its marker (the table's sign would push a
// vehicle that a lane change carried past the marker away from it, off the road).
#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Animator;
class CarSpawner;

class AIControler : public Component {
 public:
  bool israycast = true;                                       // look-ahead active
  int Raylength = 2;                                           // look-ahead length, units
  int LayerToAnimate = -1;                                     // layers of the look-ahead ray
  bool isboost = false;                                        // while set, traffic met is left alone
  bool Iscollision = false;                                    // the push is running
  bool Ismovecent = false;                                     // the hit was in the centre lane
  bool Ismove = false;                                         // still heading for the centre lane
  float minDistance = std::numeric_limits<float>::infinity();  // |marker z - own z| of `closest`, units
  bool IsVibrate = false;
  std::vector<Ref<GameObject>> candidates;  // the spawner's lane markers, taken before the first frame
  Ref<GameObject> closest;                  // the marker nearest in z
  Ref<CarSpawner> carSpawner;               // found at creation
  Ref<Animator> Vibrater;                   // plays "vibration" while pushed

  static constexpr float kPushRate = 20.0f;
  static constexpr float kArrived = 0.001f;
  static constexpr float kCentreBand = 0.75f;
  static constexpr float kInnerBand = 3.2f;
  static constexpr float kOuterBand = 5.7f;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void FindClosest();
  void Push();
  // One push step towards marker `k`; true when it has arrived (d < 0.001).
  bool Glide(int k, float& d);
};

}  // namespace rk
