#pragma once
// An animator: named states played by name, bool and trigger parameters that drive transitions, and
// animation events that call registered operations on the components of its object.
//
//   auto* anim = passenger->AddComponent<Animator>();
//   anim->AddState("Idle", 2.0f).Loop();
//   anim->AddState("entering", 1.2f).Event(1.2f, "Sitting").Then("Idle");
//   anim->Play("entering");
//
// The animator runs in game time (scaled; stopped while the time scale is 0) unless `unscaledTime` is set.
// Playing a state restarts it from its beginning. Disabling the animator (or its object) holds it; enabling
// it again returns to the default state unless `keepStateOnDisable` is set.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/animator_state.h"
#include "platform/core/component.h"

namespace rk {

class Animator : public Component {
 public:
  float speed = 1.0f;         // multiplies every state's speed; 0 holds the animator
  bool unscaledTime = false;  // true: runs in real time, also while the game is paused
  bool keepStateOnDisable = false;
  std::string defaultState;  // entered when first enabled; "" means the first state added

  // Set-up. A state's reference stays valid while the animator lives.
  AnimatorState& AddState(std::string_view name, float duration_seconds, bool loop = false);
  AnimatorState* FindState(std::string_view name);
  const std::deque<AnimatorState>& states() const { return states_; }

  // Restarts `state` from its beginning (also when it is the current state). An unknown name is logged and
  // changes nothing.
  void Play(const std::string& state);
  // Enters `state` at `normalized_time` (0 start, 1 end) of its pass.
  void PlayAt(const std::string& state, float normalized_time);

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;

  // The current state's name ("" before any state is entered).
  const std::string& currentState() const;
  bool IsInState(std::string_view name) const;
  // Passes completed plus the fraction of the current one, as animation systems report it (1.5 = halfway
  // through the second pass of a looping state). A finished non-looping state reads 1.
  float normalizedTime() const;
  float stateTime() const { return static_cast<float>(time_); }  // seconds into the current pass
  int passes() const { return passes_; }

  // Advances by `seconds` of this animator's time (what the animation phase does with the frame time).
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Animate() override;

 private:
  void Enter(int state, double time);
  int IndexOf(std::string_view name) const;
  bool TakeTransition(bool pass_ended);
  // Fires the events of the current state crossed by the step t0 -> t1; false when an event changed the
  // state or switched the animator off.
  bool FireEvents(double t0, double t1, bool ends_pass);
  void ApplyTracks();

  std::deque<AnimatorState> states_;
  std::vector<std::pair<std::string, bool>> bools_;
  std::vector<std::pair<std::string, bool>> triggers_;
  int current_ = -1;
  double time_ = 0.0;
  int passes_ = 0;
  bool ended_ = false;  // a non-looping state without a follow-on has reached its end
  bool was_on_ = false;
  bool dispatching_ = false;
  uint64_t entered_ = 0;            // counts state entries, so event dispatch notices a Play from an event
  std::string dispatch_operation_;  // the event being sent (a copy, as the receiver may change the states)
};

}  // namespace rk
