#pragma once
// A tween set up in the scene on an object: what it animates, to what, how, and an id by which game code
// plays, restarts and rewinds it (Tweens::Restart(camera, "boost")). Its tween is made when the component
// wakes and plays at once when `autoplay` is set; it is kept after completing so it can be restarted, and
// killed with the component. Transform kinds animate this object's own transform; colour, fade and float
// kinds go through the accessor that the owning UI element (or any code) hands in with SetAccessor.
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/anim/tween_handle.h"
#include "platform/core/callback_list.h"
#include "platform/core/component.h"

namespace rk {

struct TweenData;

class Tween : public Component {
 public:
  std::string id;
  TweenKind kind = TweenKind::LocalMove;
  glm::vec3 endValue{0.0f};   // position, Euler degrees, scale, or the punch vector
  glm::vec4 endColour{1.0f};  // Colour; Fade uses its alpha; Float uses its x
  float duration = 1.0f;      // seconds per cycle
  float delay = 0.0f;         // seconds before the first cycle
  Ease ease = Ease::OutQuad;
  int loops = 1;  // cycles in all; -1 for ever
  LoopType loopType = LoopType::Restart;
  bool autoplay = true;
  bool realTime = false;  // true: runs while the time scale is 0
  bool relative = false;  // the end value is an offset from the start value
  int vibrato = 10;       // punch: swings per second
  float elasticity = 1.0f;
  CallbackList<> onComplete;

  // The value a colour, fade or float tween reads and writes.
  void SetAccessor(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set);

  // This component's own tween (remade if it was killed).
  void DOPlay();
  void DORestart();
  void DORewind();
  void DOPause();
  void DOComplete();
  void DOKill();
  // The tweens with this id on this object / on every object.
  void DOPlayById(const std::string& tween_id);
  void DORestartById(const std::string& tween_id);
  void DORewindById(const std::string& tween_id);
  void DOPauseById(const std::string& tween_id);
  void DOPlayAllById(const std::string& tween_id);
  void DORestartAllById(const std::string& tween_id);
  void DORewindAllById(const std::string& tween_id);
  void DOPauseAllById(const std::string& tween_id);

  TweenHandle handle() const { return handle_; }
  bool isPlaying() const { return handle_.isPlaying(); }
  bool isComplete() const { return handle_.isComplete(); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The tween, made (paused) if it does not exist.
  TweenHandle Ensure();
  void Build(bool play);
  // Copies the fields into a tween that has not run yet.
  void Configure(TweenData& t) const;

  TweenHandle handle_;
  bool woke_playing_ = false;  // what Awake left the tween as, to tell whether a control call came since
  std::function<glm::vec4()> get_;
  std::function<void(const glm::vec4&)> set_;
};

}  // namespace rk
