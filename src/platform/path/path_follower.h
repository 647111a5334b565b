#pragma once
// Moves its object along a path at a constant speed while enabled (a passenger walking to the rickshaw, a
// pedestrian on the pavement). At the end of an open path it stops, sets `finished`, runs `onEnd` and, when
// `endMessage` is set, calls that registered operation on the components of its object. A looping follower
// starts over and reports the end of every lap through `onEnd` and the message, without finishing.
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace rk {

class SplinePath;

class PathFollower : public Component {
 public:
  Ref<SplinePath> path;
  float speed = 1.0f;  // world units per second along the curve; 0 or less stands still
  bool loop = false;
  bool orientToPath = false;  // faces along the path (forward = +z), keeping world up
  bool unscaledTime = false;
  std::string endMessage;  // registered operation sent to this object at the end ("" none)
  CallbackList<> onEnd;

  // A new path, walked from its start.
  void SetPath(SplinePath* new_path);
  // Back to the start of the path, moving (clears `finished` and a pause).
  void Restart();
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  bool finished() const { return finished_; }
  // World units travelled from the start of the path (of this lap when looping).
  float distance() const { return distance_; }

  // Moves on by `seconds` (what the animation phase does with the frame time).
  void Step(float seconds);

  void Animate() override;

 private:
  void Place();
  void ReachEnd();

  float distance_ = 0.0f;
  bool paused_ = false;
  bool finished_ = false;
};

}  // namespace rk
