#pragma once
// RoadTransitions (on the scene object named "Road manager"): the road's theme changes, in order, each in
// two stages. After its delay a transition piece (the join of the old theme and the new) is put at the
// manager's place and moves in, pushing the current road out, at 7 x run speed along their own +x until
// it stands at x = 6.65; then the old road goes, the transition piece becomes current and the new theme's
// road moves in behind it the same way; when that too stands at x = 6.65 the transition piece goes and the
// new road is current. Roadside spawning pauses while a change is moving in. The last theme stays.
//
// Every piece a theme change will need is made (switched off) when the manager wakes, so a change
// allocates nothing: "creating" a piece switches its copy on, "destroying" one switches it off.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

// One theme change.
struct RoadTransition {
  int minDelay = 30, maxDelay = 60;     // seconds of game time before it starts: an integer in [min, max)
  ObjectTemplate transitionRoadObject;  // the piece that joins the old theme to the new
  ObjectTemplate newRoadObject;         // the new theme's road
};

class RoadTransitions : public Component {
 public:
  std::vector<RoadTransition> roadTransitions;  // the theme changes, in order
  Ref<GameObject> startRoadObject;              // the road in place at the scene start
  Ref<GameObject> water;                        // shown while any road part with water is present
  std::vector<std::string> roadPartsWithWater;  // template names of road parts that have water
  bool roadTransition = false;                  // a theme change is moving in
  int transitionIndex = -1;                     // the theme change in progress (-1 before the first)
  bool transitionStart = false;                 // the transition piece (not yet the new road) moves in
  Ref<GameObject> currentRoadObject;            // the road now under the rickshaw
  Ref<GameObject> newRoadObject;                // the piece moving in

  static constexpr float kRestX = 6.65f;       // world x where a piece that moved in stands
  static constexpr float kSpeedFactor = 7.0f;  // moving in at this x run speed

  void Awake() override;
  void Start() override;
  void Update() override;

  // Puts the current theme change's transition piece at the manager's place and starts moving it in.
  // Nothing while a change is still moving in: the next one waits until it has ended.
  void startTransition();
  // The transition piece has arrived: the old road goes, and the new theme's road starts moving in.
  void endTransition();
  // Shows `water` exactly when some active object is named an entry of roadPartsWithWater + "(Clone)".
  void checkWater();

 private:
  Routine Changes();
  GameObject* Made(int index, bool transition_piece) const;
  void Place(GameObject* piece) const;
  static void Remove(const Ref<GameObject>& piece);
  static void PutAtRest(GameObject* piece);

  // Per theme change, its two pieces made at wake-up (switched off until used).
  struct Pieces {
    Ref<GameObject> transition, road;
  };
  std::vector<Pieces> made_;
  std::vector<std::string> water_names_;  // roadPartsWithWater + "(Clone)", made at start
};

}  // namespace rk
