#pragma once
// A handle to one running tween, returned by the DO... functions (tweens.h). It reads as empty once the
// tween is killed (or completes and is killed automatically); every call on an empty handle does nothing.
// Set-up calls chain:  DOLocalMove(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f);
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/anim/ease.h"

namespace rk {

enum class TweenKind {
  Move = 0,       // world position
  LocalMove,      // local position
  Rotate,         // world rotation, to Euler degrees
  LocalRotate,    // local rotation, to Euler degrees
  Scale,          // local scale
  Colour,         // a colour through an accessor
  Fade,           // the alpha of a colour through an accessor
  Float,          // a float through an accessor
  PunchPosition,  // local position shaken about its rest value
  PunchScale,     // local scale shaken about its rest value
};

enum class LoopType {
  Restart = 0,  // each cycle runs from the start value to the end value
  Yoyo,         // every other cycle runs back
};

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}

  // True while the tween exists (playing, paused or complete but not killed).
  bool valid() const;
  explicit operator bool() const { return valid(); }
  bool isPlaying() const;
  bool isComplete() const;
  // Seconds into the current cycle (delay excluded).
  float elapsed() const;

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // `cycles` plays in all (1 = once); -1 repeats for ever.
  TweenHandle& SetLoops(int cycles, LoopType type = LoopType::Restart);
  // true: runs in real time, also while the time scale is 0.
  TweenHandle& SetUpdate(bool real_time);
  TweenHandle& SetId(std::string_view id);
  // The end value is taken as an offset from the start value.
  TweenHandle& SetRelative(bool relative = true);
  // false: the tween stays after completing, so it can be restarted or rewound.
  TweenHandle& SetAutoKill(bool auto_kill);
  TweenHandle& OnComplete(std::function<void()> callback);

  void Play();
  void Pause();
  // Back to the start value (and the delay) and playing again.
  void Restart();
  // Back to the start value, paused.
  void Rewind();
  // Jumps to the end value and completes (runs OnComplete).
  void Complete();
  void Kill();

  uint32_t slot() const { return slot_; }
  uint32_t serial() const { return serial_; }
  bool operator==(const TweenHandle&) const = default;

 private:
  uint32_t slot_ = 0;
  uint32_t serial_ = 0;  // 0 never names a tween
};

}  // namespace rk
