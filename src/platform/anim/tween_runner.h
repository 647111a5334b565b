#pragma once
// Runs every tween of the engine from one pooled list: one component on a hidden object that survives
// scene loads, created the first time a tween is started. Tweens update in the animation phase; a tween whose
// target object is destroyed is dropped without a call. Slots are reused, so running tweens allocate
// nothing per frame.
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/tween_handle.h"
#include "platform/core/component.h"

namespace rk {

using ColourGetter = std::function<glm::vec4()>;
using ColourSetter = std::function<void(const glm::vec4&)>;

struct TweenData {
  uint32_t serial = 0;  // 0 while the slot is free
  TweenKind kind = TweenKind::LocalMove;
  Ref<GameObject> target;           // the object moved, or the owner of an accessor tween
  const GameObject* key = nullptr;  // the target's address, compared (never followed) to find a tween fast
  bool has_target = false;
  bool code_started = false;  // started by a DO... call: a new call on the same target and kind replaces it
  std::string id;
  glm::vec4 from{0.0f}, to{0.0f};  // positions and scales in xyz, rotations as quaternions (x, y, z, w)
  glm::vec4 end{0.0f};             // the end value as given (Euler degrees for rotations)
  float duration = 1.0f;           // seconds per cycle
  float delay = 0.0f;              // seconds before the first cycle
  float delay_left = 0.0f;
  float elapsed = 0.0f;  // seconds into the current cycle
  int loops = 1;         // cycles in all; -1 for ever
  int cycles_done = 0;
  LoopType loop_type = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  int vibrato = 10;         // punch: oscillations per second
  float elasticity = 1.0f;  // punch: 0 swings only to the punch side, 1 equally to both
  bool real_time = false;
  bool relative = false;
  bool auto_kill = true;
  bool started = false;  // start values taken (at the first update after the delay)
  bool playing = false;
  bool complete = false;
  uint64_t born_update = 0;  // a tween made during an update waits for the next one
  std::function<void()> on_complete;
  ColourGetter get;
  ColourSetter set;
};

class TweenRunner : public Component {
 public:
  ~TweenRunner() override;

  // The runner of the current engine, made on first use; null without an engine.
  static TweenRunner* Get();
  // The runner if one exists (control calls do not create one).
  static TweenRunner* Find();

  // A fresh slot, playing, with defaults; `target` may be null for accessor tweens without an owner.
  TweenHandle Create(TweenKind kind, GameObject* target, const glm::vec4& end, float duration);
  // The code-started tween of this kind on this target, reset to start again from the current value; or a
  // fresh one.
  TweenHandle CreateOrReplace(TweenKind kind, GameObject& target, const glm::vec4& end, float duration);
  TweenData* Lookup(TweenHandle h);
  const TweenData* Lookup(TweenHandle h) const;
  TweenHandle HandleOf(uint32_t slot) const;

  void Play(TweenData& t);
  void Pause(TweenData& t);
  void Restart(TweenData& t);
  void Rewind(TweenData& t);
  void Complete(TweenHandle h);
  void Kill(TweenData& t);

  // Applies `op` to every live tween with this id ("" matches any) whose target is `object` (null: any
  // object). Returns how many matched.
  int ForEach(std::string_view id, const GameObject* object, void (TweenRunner::*op)(TweenData&));

  size_t active() const { return active_; }
  // Slots 1 .. slotCount() - 1 may hold tweens; a free slot has serial 0.
  uint32_t slotCount() const { return static_cast<uint32_t>(slots_.size()); }
  const TweenData& slot(uint32_t index) const { return slots_[index]; }

  // Advances every playing tween by the frame's game or real seconds (what the animation phase does).
  void Step(float game_seconds, float real_seconds);
  void Animate() override;

 private:
  void Advance(uint32_t slot, float seconds);
  void TakeStartValues(TweenData& t);
  void ApplyProgress(TweenData& t, float fraction);
  void Finish(uint32_t slot);
  void Free(TweenData& t);
  static void Reset(TweenData& t);

  std::vector<TweenData> slots_;  // slot 0 unused
  std::vector<uint32_t> free_;
  uint32_t next_serial_ = 1;
  size_t active_ = 0;
  uint64_t update_count_ = 0;
  bool updating_ = false;
};

}  // namespace rk
