#pragma once
// A timeline (a cut-scene player): a clock from 0 to `duration` seconds of game time with signals at times
// that call registered operations or callbacks, and activation tracks that show objects over time ranges.
//
//   auto* intro = object->AddComponent<Timeline>();
//   intro->duration = 12.0f;
//   intro->AddSignal(4.0f, handler, "StopPlayable");       // a registered operation of a component
//   intro->AddSignal(12.0f, manager, "StartGameplay");
//   intro->AddActivation(caption, 1.0f, 3.5f);              // active from 1 s to 3.5 s
//
// The root playback speed scales the clock: speed 0 freezes a playing timeline in place (it stays playing;
// no signal fires) and speed 1 lets it go on from where it stood. A signal fires once per pass through its
// time; one at `duration` fires when the end is reached.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace rk {

class Timeline : public Component {
 public:
  enum class WrapMode {
    Hold = 0,  // at the end the timeline holds its last frame and stays playing
    Loop,      // at the end it starts over
    None,      // at the end it stops (time back to 0) and `stopped` runs
  };
  enum class PlayState { Stopped, Playing, Paused };
  // What an activation track leaves its object as when the timeline stops.
  enum class PostPlayback { LeaveAsIs = 0, Active, Inactive, Revert };

  float duration = 1.0f;  // seconds
  WrapMode wrapMode = WrapMode::Hold;
  bool playOnAwake = true;    // plays from the start each time the component is enabled
  bool unscaledTime = false;  // true: real time, runs while the game is paused
  CallbackList<> stopped;     // the timeline stopped: Stop(), or the end in wrap mode None
  CallbackList<> reachedEnd;  // a pass reached `duration` (every wrap mode; once per pass)

  // Set-up.
  void AddSignal(float time, Component* target, std::string operation, std::vector<Value> args = {});
  void AddSignal(float time, std::function<void()> callback);
  void AddActivation(GameObject* object, float start, float end,
                     PostPlayback after = PostPlayback::LeaveAsIs);

  // Plays from the current time (from the start after Stop or at the end in wrap mode None). Resumes a
  // paused timeline; does nothing to a playing one.
  void Play();
  // Stops and returns to time 0 with speed 1, as a fresh play starts; runs `stopped` when it was playing.
  void Stop();
  void Pause();
  void Resume();
  void SetSpeed(float speed);
  float speed() const { return speed_; }
  // Moves the clock to `seconds` without firing the signals in between.
  void SetTime(float seconds);
  float time() const { return static_cast<float>(time_); }
  PlayState state() const { return state_; }
  bool isPlaying() const { return state_ == PlayState::Playing; }
  int passes() const { return passes_; }

  // Advances a playing timeline by `seconds` of its clock before the root speed (what the animation phase
  // does).
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Animate() override;

 private:
  struct Signal {
    float time;
    BoundCall call;
    std::function<void()> callback;
  };
  struct Activation {
    Ref<GameObject> object;
    float start, end;
    PostPlayback after;
    bool was_active = false;  // at play start, for Revert
  };

  // Fires the signals crossed by t0 -> t1; false when a signal stopped, restarted or switched it off.
  bool FireSignals(double t0, double t1, bool ends_pass);
  void ApplyActivations();
  void EndActivations();
  void Halt(bool notify);

  std::vector<Signal> signals_;  // sorted by time
  std::vector<Activation> activations_;
  double time_ = 0.0;
  float speed_ = 1.0f;
  PlayState state_ = PlayState::Stopped;
  int passes_ = 0;
  uint64_t plays_ = 0;  // counts starts, seeks and stops so signal dispatch notices them
};

}  // namespace rk
