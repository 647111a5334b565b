/*
 * Moves a playhead over a fixed duration, firing signals as it crosses them and switching objects
 * on and off by time range. Advance spends the frame time pass by pass: signals first, then
 * reachedEnd, then the wrap mode decides whether to stop, hold or start over. Signals and
 * listeners may stop, restart, move or destroy the timeline, so Play, Halt and SetTime raise
 * plays_, which is compared after each callback. Halt is the common way to stop, with or without
 * notice to others.
 */
#include "platform/anim/timeline.h"

#include <algorithm>
#include <utility>

#include "platform/anim/pass_marks.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
// Passes one frame may run in wrap mode Loop; a longer backlog is dropped.
constexpr int kMaxPassesPerFrame = 64;
}  // namespace

void Timeline::AddSignal(float time, Component* target, std::string operation, std::vector<Value> args) {
  Signal s{time, BoundCall{Ref<Component>(target), std::move(operation), std::move(args), false}, nullptr};
  const auto at = std::upper_bound(signals_.begin(), signals_.end(), time,
                                   [](float t, const Signal& other) { return t < other.time; });
  signals_.insert(at, std::move(s));
}

void Timeline::AddSignal(float time, std::function<void()> callback) {
  Signal s{time, {}, std::move(callback)};
  const auto at = std::upper_bound(signals_.begin(), signals_.end(), time,
                                   [](float t, const Signal& other) { return t < other.time; });
  signals_.insert(at, std::move(s));
}

void Timeline::AddActivation(GameObject* object, float start, float end, PostPlayback after) {
  activations_.push_back({Ref<GameObject>(object), start, end, after, object && object->activeSelf()});
}

// Resuming from a pause changes nothing but the state. A fresh start keeps time_, so a SetTime
// made while stopped chooses where it begins.
void Timeline::Play() {
  if (state_ == PlayState::Playing) return;
  if (state_ == PlayState::Paused) {
    state_ = PlayState::Playing;
    return;
  }
  state_ = PlayState::Playing;
  passes_ = 0;
  ++plays_;
  // Recorded before ApplyActivations changes the objects, so Revert restores what was there before
  // the play.
  for (Activation& a : activations_)
    if (a.object) a.was_active = a.object->activeSelf();
  ApplyActivations();
}

void Timeline::Stop() { Halt(true); }

// The timeline's own state is reset before anyone is told, so a listener of stopped can call Play
// at once. Stopping an already stopped timeline gives no notice.
void Timeline::Halt(bool notify) {
  const bool was_running = state_ != PlayState::Stopped;
  state_ = PlayState::Stopped;
  time_ = 0.0;
  speed_ = 1.0f;
  passes_ = 0;
  ++plays_;
  if (!was_running || !notify) return;
  EndActivations();
  stopped.Invoke();
}

void Timeline::Pause() {
  if (state_ == PlayState::Playing) state_ = PlayState::Paused;
}

void Timeline::Resume() {
  if (state_ == PlayState::Paused) state_ = PlayState::Playing;
}

void Timeline::SetSpeed(float speed) { speed_ = std::max(0.0f, speed); }

// Signals jumped over do not fire, since only Advance tests them. Raising plays_ ends a step that
// is under way, so a jump made from a signal is kept.
void Timeline::SetTime(float seconds) {
  time_ = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(std::max(0.0f, duration)));
  ++plays_;
  if (state_ != PlayState::Stopped) ApplyActivations();
}

bool Timeline::FireSignals(double t0, double t1, bool ends_pass) {
  const uint64_t serial = plays_;
  const Ref<Timeline> self(this);
  const double d = std::max(0.0f, duration);
  for (size_t i = 0; i < signals_.size(); ++i) {
    if (!MarkCrossed(t0, t1, ClampMark(signals_[i].time, d), ends_pass)) continue;
    // Copies: a signal may change the timeline's set-up.
    if (signals_[i].callback) {
      const std::function<void()> callback = signals_[i].callback;
      callback();
    } else {
      const BoundCall call = signals_[i].call;
      RunBoundCall(call);
    }
    if (!self) return false;
    if (plays_ != serial || state_ != PlayState::Playing || !isActiveAndEnabled()) return false;
  }
  return true;
}

void Timeline::Advance(float seconds) {
  if (state_ != PlayState::Playing || seconds <= 0.0f || speed_ <= 0.0f) return;
  const Ref<Timeline> self(this);
  const double d = std::max(0.0f, duration);
  double budget = static_cast<double>(seconds) * speed_;
  // With duration 2 and wrap mode Loop, time 1.5 and a budget of 1: 0.5 reaches the end, the time
  // returns to 0 and the other 0.5 plays the next pass.
  for (int pass = 0; pass < kMaxPassesPerFrame && budget > 0.0; ++pass) {
    const double t0 = time_;
    // Holding must not end the pass again, or the signals at the end would fire on each frame.
    // After a SetTime to the end and a fresh Play, passes_ is still 0, so that end does fire once.
    if (wrapMode == WrapMode::Hold && passes_ > 0 && t0 >= d) break;
    if (t0 + budget < d) {
      time_ = t0 + budget;
      if (!FireSignals(t0, time_, false)) return;
      break;
    }
    budget -= d - t0;
    time_ = d;
    if (!FireSignals(t0, d, true)) return;
    ++passes_;
    // Taken after the signals have run, so it detects only what the listeners of reachedEnd do.
    const uint64_t serial = plays_;
    reachedEnd.Invoke();
    if (!self || plays_ != serial || state_ != PlayState::Playing) return;
    if (wrapMode == WrapMode::None) {
      ApplyActivations();
      Halt(true);
      return;
    }
    if (wrapMode == WrapMode::Hold || d <= 0.0) break;
    time_ = 0.0;
  }
  ApplyActivations();
}

void Timeline::ApplyActivations() {
  const double d = std::max(0.0f, duration);
  for (size_t i = 0; i < activations_.size(); ++i) {
    GameObject* o = activations_[i].object.get();
    if (!o) continue;
    // In a 2 second timeline a range from 1 to 2 is still on at 2, while a range from 0 to 1 is
    // off from 1 onwards.
    const Activation& a = activations_[i];
    // A range that runs to the end stays on while the timeline holds its last frame.
    const bool inside = time_ >= a.start && (time_ < a.end || (a.end >= d && time_ >= d));
    if (o->activeSelf() != inside) o->SetActive(inside);
  }
}

void Timeline::EndActivations() {
  for (size_t i = 0; i < activations_.size(); ++i) {
    GameObject* o = activations_[i].object.get();
    if (!o) continue;
    switch (activations_[i].after) {
      case PostPlayback::LeaveAsIs:
        break;
      case PostPlayback::Active:
        o->SetActive(true);
        break;
      case PostPlayback::Inactive:
        o->SetActive(false);
        break;
      case PostPlayback::Revert:
        o->SetActive(activations_[i].was_active);
        break;
    }
  }
}

// Halting first makes each enable start from 0 at normal speed; Play alone would only resume a
// paused timeline or keep an earlier time.
void Timeline::OnEnable() {
  if (!playOnAwake) return;
  Halt(false);
  Play();
}

// A deactivated timeline stops where it is without running `stopped` or its tracks' post-playback: the
// objects around it may be in the middle of being torn down.
void Timeline::OnDisable() { Halt(false); }

void Timeline::Animate() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

RK_REGISTER(Timeline) {
  r.op("Play", &Timeline::Play);
  r.op("Stop", &Timeline::Stop);
  r.op("Pause", &Timeline::Pause);
  r.op("Resume", &Timeline::Resume);
  r.op("SetSpeed", &Timeline::SetSpeed);
  r.op("SetTime", &Timeline::SetTime);
  r.field("duration", &Timeline::duration);
  r.field("wrapMode", &Timeline::wrapMode);
  r.field("playOnAwake", &Timeline::playOnAwake);
  r.field("unscaledTime", &Timeline::unscaledTime);
  r.property("time", [](const Timeline& t) { return t.time(); });
  r.property("speed", [](const Timeline& t) { return t.speed(); });
  r.property("isPlaying", [](const Timeline& t) { return t.isPlaying(); });
  r.property("state", [](const Timeline& t) { return static_cast<int>(t.state()); });
}

}  // namespace rk
