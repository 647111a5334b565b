/*
 * Plays named states over time, firing their events, following transitions and posing transforms
 * from keyframes. Each frame Animate hands scaled time to Advance, which splits it into steps that
 * stop at the end of a pass; a step fires its events before any change of state, and the tracks
 * are applied once after the last step. Enter is the one place that switches state, and its entry
 * counter tells a running dispatch that an event has changed the state. Parameters are kept by
 * name and survive disabling.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/anim/pass_marks.h"
#include "platform/anim/send_message.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
// Passes (loops, follow-on states, transitions) one frame may run; a longer backlog is dropped.
constexpr int kMaxStepsPerFrame = 64;
const std::string kNoState;

// Keys must be sorted by time and not empty; outside their range the nearest end value holds. With
// keys at 0 and 2, t = 0.5 gives f = 0.25, a quarter of the way.
glm::vec3 Sample(const std::vector<Keyframe>& keys, float t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  const auto hi =
      std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
  const auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float f = span > 0.0f ? (t - lo->time) / span : 1.0f;
  return glm::mix(lo->value, hi->value, f);
}
}  // namespace

AnimatorState& Animator::AddState(std::string_view name, float duration_seconds, bool loop) {
  AnimatorState& s = states_.emplace_back();
  s.name = std::string(name);
  s.duration = std::max(0.0f, duration_seconds);
  s.loop = loop;
  // An animator enabled before it had states starts as soon as the wanted one is added: the first,
  // or the one defaultState names.
  if (current_ < 0 && was_on_) {
    const int want = defaultState.empty() ? 0 : IndexOf(defaultState);
    if (want >= 0) Enter(want, 0.0);
  }
  return s;
}

AnimatorState* Animator::FindState(std::string_view name) {
  const int i = IndexOf(name);
  return i < 0 ? nullptr : &states_[static_cast<size_t>(i)];
}

int Animator::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

void Animator::Enter(int state, double time) {
  current_ = state;
  time_ = time;
  passes_ = 0;
  ended_ = false;
  ++entered_;
}

void Animator::Play(const std::string& state) { PlayAt(state, 0.0f); }

void Animator::PlayAt(const std::string& state, float normalized_time) {
  const int i = IndexOf(state);
  if (i < 0) {
    log::warn("animator on '" + gameObject().name + "' has no state '" + state + "'");
    return;
  }
  const double d = states_[static_cast<size_t>(i)].duration;
  // The fraction is clamped, then scaled to seconds: 0.5 of a 1.2 second state starts at 0.6.
  // Events before that point are not fired.
  Enter(i, std::clamp(static_cast<double>(normalized_time), 0.0, 1.0) * d);
}

void Animator::SetBool(const std::string& name, bool value) {
  for (auto& [n, v] : bools_)
    if (n == name) {
      v = value;
      return;
    }
  bools_.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
  for (const auto& [n, v] : bools_)
    if (n == name) return v;
  // A bool that was not set reads false, so a transition waiting for false can be taken straight
  // away.
  return false;
}

void Animator::SetTrigger(const std::string& name) {
  for (auto& [n, v] : triggers_)
    if (n == name) {
      v = true;
      return;
    }
  triggers_.emplace_back(name, true);
}

void Animator::ResetTrigger(const std::string& name) {
  for (auto& [n, v] : triggers_)
    if (n == name) v = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  for (const auto& [n, v] : triggers_)
    if (n == name) return v;
  return false;
}

const std::string& Animator::currentState() const {
  return current_ < 0 ? kNoState : states_[static_cast<size_t>(current_)].name;
}

bool Animator::IsInState(std::string_view name) const { return current_ >= 0 && currentState() == name; }

float Animator::normalizedTime() const {
  if (current_ < 0) return 0.0f;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  // At the end time_ stays at the duration and the pass is already counted, so the sum below would
  // read 2 after one pass.
  if (ended_) return 1.0f;
  const double fraction = s.duration > 0.0f ? time_ / s.duration : 0.0;
  return static_cast<float>(passes_ + fraction);
}

// Takes the first transition in list order whose condition holds and whose target exists, so the
// order of adding is the priority.
bool Animator::TakeTransition(bool pass_ended) {
  if (current_ < 0) return false;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  for (const AnimatorTransition& tr : s.transitions) {
    if (tr.at_end && !pass_ended) continue;
    bool* trigger = nullptr;
    if (tr.kind == AnimatorTransition::Kind::Bool) {
      if (GetBool(tr.parameter) != tr.value) continue;
    } else {
      // Only remembers the trigger here; it is cleared once the transition is certain, so an
      // unknown target does not use it up.
      for (auto& [n, v] : triggers_)
        if (n == tr.parameter && v) trigger = &v;
      if (!trigger) continue;
    }
    const int target = IndexOf(tr.target);
    if (target < 0) {
      log::warn("animator on '" + gameObject().name + "': transition to unknown state '" + tr.target + "'");
      continue;
    }
    // A bool that holds keeps the state running rather than restarting it every frame.
    if (target == current_ && !trigger) continue;
    if (trigger) *trigger = false;
    Enter(target, 0.0);
    return true;
  }
  return false;
}

// The entry counter is noted before the first call: a Play from an event, even of the same state,
// changes it and ends the walk.
bool Animator::FireEvents(double t0, double t1, bool ends_pass) {
  const int state = current_;
  const uint64_t entry = entered_;
  const Ref<Animator> self(this);
  const double d = states_[static_cast<size_t>(state)].duration;
  for (size_t i = 0; i < states_[static_cast<size_t>(state)].events.size(); ++i) {
    const AnimationEvent& e = states_[static_cast<size_t>(state)].events[i];
    if (!MarkCrossed(t0, t1, ClampMark(e.time, d), ends_pass)) continue;
    // Copies: the receiver may change the animator's set-up. The name goes into a kept buffer, so a long
    // operation name costs no allocation once the buffer has grown to it.
    dispatch_operation_ = e.operation;
    const Value argument = e.argument;
    dispatching_ = true;
    SendMessage(gameObject(), dispatch_operation_, argument);
    // The receiver may have destroyed this animator, so no member may be touched before this
    // check.
    if (!self) return false;
    dispatching_ = false;
    if (entered_ != entry || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::Advance(float seconds) {
  if (dispatching_ || seconds <= 0.0f) return;
  if (current_ < 0) {
    const int want = defaultState.empty() ? (states_.empty() ? -1 : 0) : IndexOf(defaultState);
    if (want < 0) return;
    Enter(want, 0.0);
  }
  // Parameters set since the last frame act before time moves. Once a pass has completed, at_end
  // transitions are allowed here too, so a finished state can still be left.
  TakeTransition(passes_ > 0);
  double budget = seconds;  // seconds of animator time, before the state's own speed
  // Example: a looping state of 1 second at speed 2, standing at 0.5, gets 1 second. Reaching the
  // end costs 0.25, a full pass 0.5, and the last 0.25 moves it to 0.5 again. The step limit also
  // ends chains of zero-length states, which use up no time.
  for (int step = 0; step < kMaxStepsPerFrame && budget > 0.0 && !ended_; ++step) {
    const AnimatorState& s = states_[static_cast<size_t>(current_)];
    const double rate = s.speed;
    if (rate <= 0.0) break;
    const double d = s.duration;
    const double t0 = time_;
    const double to_end = (d - t0) / rate;
    if (budget < to_end) {
      time_ = t0 + budget * rate;
      if (!FireEvents(t0, time_, false)) return;
      break;
    }
    time_ = d;
    budget -= to_end;
    // False means the state changed or the animator is off or gone, so nothing of this step may be
    // used any more.
    if (!FireEvents(t0, d, true)) return;
    ++passes_;
    // A transition wins over both looping and the follow-on state.
    if (TakeTransition(true)) continue;
    if (s.loop) {
      time_ = 0.0;
      if (d <= 0.0) break;  // an empty looping state passes once a frame
      continue;
    }
    if (!s.next.empty()) {
      const int next = IndexOf(s.next);
      if (next >= 0) {
        Enter(next, 0.0);
        continue;
      }
      log::warn("animator on '" + gameObject().name + "': follow-on state '" + s.next + "' does not exist");
    }
    ended_ = true;
  }
  ApplyTracks();
}

void Animator::ApplyTracks() {
  if (current_ < 0) return;
  const AnimatorState& s = states_[static_cast<size_t>(current_)];
  const float t = static_cast<float>(time_);
  for (const AnimationTrack& track : s.tracks) {
    if (track.keys.empty()) continue;
    Transform* target = track.path.empty() ? &transform() : transform().Find(track.path);
    if (!target) continue;
    const glm::vec3 v = Sample(track.keys, t);
    switch (track.property) {
      case AnimationTrack::Property::Position:
        target->setLocalPosition(v);
        break;
      case AnimationTrack::Property::Rotation:
        target->setLocalEulerAngles(v);
        break;
      case AnimationTrack::Property::Scale:
        target->setLocalScale(v);
        break;
    }
  }
}

void Animator::OnEnable() {
  const bool first = !was_on_;
  was_on_ = true;
  if (!first && keepStateOnDisable) return;
  // On the first enable a state already chosen by Play is kept; later enables go back to the
  // default unless keepStateOnDisable returned above.
  if (!first || current_ < 0) {
    const int want = defaultState.empty() ? (states_.empty() ? -1 : 0) : IndexOf(defaultState);
    if (want >= 0) Enter(want, 0.0);
  }
}

void Animator::OnDisable() { dispatching_ = false; }

void Animator::Animate() { Advance((unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed); }

RK_REGISTER(Animator) {
  r.op("Play", &Animator::Play);
  r.op("PlayAt", &Animator::PlayAt);
  r.op("SetBool", &Animator::SetBool);
  r.op("GetBool", &Animator::GetBool);
  r.op("SetTrigger", &Animator::SetTrigger);
  r.op("ResetTrigger", &Animator::ResetTrigger);
  r.field("speed", &Animator::speed);
  r.field("unscaledTime", &Animator::unscaledTime);
  r.field("keepStateOnDisable", &Animator::keepStateOnDisable);
  r.field("defaultState", &Animator::defaultState);
  r.property("currentState", [](const Animator& a) { return a.currentState(); });
  r.property("normalizedTime", [](const Animator& a) { return a.normalizedTime(); });
}

}  // namespace rk
