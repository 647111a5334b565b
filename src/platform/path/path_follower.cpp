/*
 * Moves an object by adding up the distance travelled and asking the path for the matching
 * position and tangent. Animate hands the frame time to Step, which advances, places the object
 * and, at the end, wraps or stops before ReachEnd reports it. Listeners therefore find the object
 * already in place.
 */
#include "platform/path/path_follower.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/anim/send_message.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/path/spline_path.h"

namespace rk {

void PathFollower::SetPath(SplinePath* new_path) {
  path = Ref<SplinePath>(new_path);
  Restart();
}

void PathFollower::Restart() {
  distance_ = 0.0f;
  finished_ = false;
  paused_ = false;
  Place();
}

void PathFollower::Place() {
  const SplinePath* p = path.get();
  if (!p || p->pointCount() == 0) return;
  const PathSample s = p->Evaluate(distance_);
  transform().setPosition(s.position);
  // Without a usable tangent there is no direction to face, so the rotation stays as it is.
  if (orientToPath && glm::dot(s.tangent, s.tangent) > 1e-8f) transform().LookAt(s.position + s.tangent);
}

void PathFollower::ReachEnd() {
  // A listener of onEnd may destroy this follower, so self is tested before its members are used
  // again.
  const Ref<PathFollower> self(this);
  onEnd.Invoke();
  if (self && !endMessage.empty()) SendMessage(gameObject(), endMessage);
}

void PathFollower::Step(float seconds) {
  const SplinePath* p = path.get();
  if (!p || p->pointCount() == 0 || paused_ || finished_) return;
  const float total = p->length();
  if (speed > 0.0f && seconds > 0.0f) distance_ += speed * seconds;
  if (distance_ < total) {
    Place();
    return;
  }
  if (loop && total > 0.0f) {
    // The overshoot carries into the new lap: 9.5 plus a move of 1 on a length of 10 gives 0.5. A
    // step longer than several laps reports one end.
    distance_ = std::fmod(distance_, total);
    Place();
    ReachEnd();
    return;
  }
  // A path of zero length also comes here and finishes at once, even when looping.
  distance_ = total;
  Place();
  // Set before ReachEnd, so a listener that calls Restart or SetPath clears it and the walk goes
  // on.
  finished_ = true;
  ReachEnd();
}

void PathFollower::Animate() { Step(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

RK_REGISTER(PathFollower) {
  r.op("Restart", &PathFollower::Restart);
  r.op("Pause", &PathFollower::Pause);
  r.op("Resume", &PathFollower::Resume);
  r.field("path", &PathFollower::path);
  r.field("speed", &PathFollower::speed);
  r.field("loop", &PathFollower::loop);
  r.field("orientToPath", &PathFollower::orientToPath);
  r.field("unscaledTime", &PathFollower::unscaledTime);
  r.field("endMessage", &PathFollower::endMessage);
  r.property("finished", [](const PathFollower& f) { return f.finished(); });
  r.property("paused", [](const PathFollower& f) { return f.isPaused(); });
  r.property("distance", [](const PathFollower& f) { return f.distance(); });
}

}  // namespace rk
