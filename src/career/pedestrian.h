#pragma once
// People on the open map's pavements. A `pedestrian` walks its path; when the rickshaw (tag "Player")
// runs into it, it stops, cries out (`Femalecry`), stops its animation and is gone 5 s later (`death`).
// `exitpassenger` marks where passengers walk off; it has no behaviour.
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Animator;
class PathFollower;

class pedestrian : public Component {
 public:
  Ref<PathFollower> spline;  // its walk
  Ref<Animator> animator;    // taken at creation
  bool struck = false;       // the rickshaw has hit it

  void death();

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
};

class exitpassenger : public Component {};

}  // namespace rk
