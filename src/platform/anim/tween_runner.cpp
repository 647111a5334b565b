/*
 * Keeps tweens in a table of reusable slots and moves them forward once per animation phase. Step
 * walks the table and hands each tween that is due to Advance, which uses up the delay, takes the
 * start values once, then counts cycles and writes the value through ApplyProgress; the last cycle
 * goes to Finish, which runs the callback and may free the slot. A handle is a slot number plus a
 * serial, and Lookup accepts it only while both match. Creating a tween can grow the table and
 * move its entries, so pointers to TweenData should be looked up again afterwards.
 */
#include "platform/anim/tween_runner.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
// Cycles one update may finish for a tween with loops; a longer backlog is dropped.
constexpr int kMaxCyclesPerStep = 64;
constexpr float kPi = 3.14159265358979f;
constexpr size_t kInitialSlots = 128;

TweenRunner* g_runner = nullptr;

// The vector holds x, y, z, w while the glm::quat constructor takes w first, so the two helpers
// must be changed together.
glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

// Offset of a punch as a fraction of the punch vector at `p` of the way: `half_waves` swings that die away
// linearly; swings against the punch are scaled by `elasticity`.
float PunchWave(float p, float half_waves, float elasticity) {
  // With 5 half waves, p = 0.5 gives sin(2.5 pi) = 1, faded to 0.5 of the punch; p = 0.3 gives -1,
  // which elasticity scales before the fade to 0.7. The fade reaches 0 at p = 1, so the object
  // ends on its rest value.
  float s = std::sin(kPi * half_waves * p);
  if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
  return s * (1.0f - p);
}

bool IsPunch(TweenKind k) { return k == TweenKind::PunchPosition || k == TweenKind::PunchScale; }
}  // namespace

TweenRunner::~TweenRunner() {
  // A newer runner may already have taken the global pointer, so only the runner it names clears
  // it.
  if (g_runner == this) g_runner = nullptr;
}

TweenRunner* TweenRunner::Find() {
  if (!g_runner || !g_runner->alive() || !Engine::has_current()) return nullptr;
  // The pointer can name a runner of another engine; that one is not returned, and Get then makes
  // a new runner for the current engine.
  if (&g_runner->engine() != &Engine::current()) return nullptr;
  return g_runner;
}

TweenRunner* TweenRunner::Get() {
  if (TweenRunner* r = Find()) return r;
  if (!Engine::has_current()) return nullptr;
  // A runner that is being torn down with its engine takes no new tweens.
  if (g_runner && !g_runner->alive() && &g_runner->engine() == &Engine::current()) return nullptr;
  Engine& engine = Engine::current();
  GameObject* holder = engine.CreateObject("[Tweens]");
  engine.DontDestroyOnLoad(holder);
  g_runner = holder->AddComponent<TweenRunner>();
  g_runner->slots_.reserve(kInitialSlots);
  g_runner->free_.reserve(kInitialSlots);
  g_runner->slots_.emplace_back();  // slot 0 names no tween
  return g_runner;
}

// Leaves the serial alone, so the caller decides whether the slot gets a new identity (Create) or
// keeps its old one (CreateOrReplace). Playing is set, so a reset tween runs without a Play call.
void TweenRunner::Reset(TweenData& t) {
  t.kind = TweenKind::LocalMove;
  t.target.reset();
  t.key = nullptr;
  t.has_target = false;
  t.code_started = false;
  t.id.clear();
  t.from = t.to = t.end = glm::vec4(0.0f);
  t.duration = 1.0f;
  t.delay = t.delay_left = t.elapsed = 0.0f;
  t.loops = 1;
  t.cycles_done = 0;
  t.loop_type = LoopType::Restart;
  t.ease = Ease::OutQuad;
  t.vibrato = 10;
  t.elasticity = 1.0f;
  t.real_time = t.relative = false;
  t.auto_kill = true;
  t.started = t.complete = false;
  t.playing = true;
  t.born_update = 0;
  t.on_complete = nullptr;
  t.get = nullptr;
  t.set = nullptr;
}

TweenHandle TweenRunner::Create(TweenKind kind, GameObject* target, const glm::vec4& end, float duration) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  TweenData& t = slots_[slot];
  Reset(t);
  t.serial = next_serial_++;
  // Serial 0 marks a free slot, so the counter skips it when it wraps.
  if (next_serial_ == 0) next_serial_ = 1;
  t.kind = kind;
  t.target = Ref<GameObject>(target);
  t.key = target;
  t.has_target = target != nullptr;
  t.end = end;
  t.duration = std::max(0.0f, duration);
  // Step raises the count before comparing, so 0 never equals a running update and a tween made
  // between updates moves in the next one.
  t.born_update = updating_ ? update_count_ : 0;
  ++active_;
  return {slot, t.serial};
}

TweenHandle TweenRunner::CreateOrReplace(TweenKind kind, GameObject& target, const glm::vec4& end,
                                         float duration) {
  for (uint32_t slot = 1; slot < slots_.size(); ++slot) {
    TweenData& t = slots_[slot];
    // The address comparison rejects most slots cheaply. A new object can reuse the address of a
    // destroyed one, so the Ref is compared as well before the slot is taken over.
    if (t.key != &target || !t.serial || !t.code_started || t.kind != kind || t.target.get() != &target)
      continue;
    // A punch that is still shaking keeps its rest value, so repeated punches do not drift.
    const bool keep_rest = IsPunch(kind) && t.started && !t.complete;
    const glm::vec4 rest = t.from;
    // Keeping the serial lets handles to the replaced tween control the new run. Its id, callback
    // and other settings are lost in Reset, and the active count stays as it was.
    const uint32_t serial = t.serial;
    Ref<GameObject> same = std::move(t.target);
    Reset(t);
    t.serial = serial;
    t.kind = kind;
    t.target = std::move(same);
    t.key = &target;
    t.has_target = true;
    t.code_started = true;
    t.end = end;
    t.duration = std::max(0.0f, duration);
    t.born_update = updating_ ? update_count_ : 0;
    // Marking the tween as started makes Advance skip TakeStartValues. Otherwise a punch repeated
    // while the object is 0.3 off its rest position would take that offset as the new rest value.
    if (keep_rest) {
      t.from = rest;
      t.to = end;
      t.started = true;
    }
    return {slot, serial};
  }
  TweenHandle h = Create(kind, &target, end, duration);
  slots_[h.slot()].code_started = true;
  return h;
}

TweenData* TweenRunner::Lookup(TweenHandle h) {
  if (h.slot() == 0 || h.slot() >= slots_.size()) return nullptr;
  TweenData& t = slots_[h.slot()];
  // A reused slot has a new serial, so handles to its former tween find nothing.
  return t.serial != 0 && t.serial == h.serial() ? &t : nullptr;
}

const TweenData* TweenRunner::Lookup(TweenHandle h) const {
  return const_cast<TweenRunner*>(this)->Lookup(h);
}

TweenHandle TweenRunner::HandleOf(uint32_t slot) const {
  if (slot == 0 || slot >= slots_.size() || slots_[slot].serial == 0) return {};
  return {slot, slots_[slot].serial};
}

void TweenRunner::Free(TweenData& t) {
  // Freeing twice would put the slot on the free list twice and give it to two tweens. The index
  // is worked out from the address below, so `t` must be an element of the table.
  if (t.serial == 0) return;
  t.serial = 0;
  t.playing = false;
  t.target.reset();
  t.key = nullptr;
  t.on_complete = nullptr;
  t.get = nullptr;
  t.set = nullptr;
  free_.push_back(static_cast<uint32_t>(&t - slots_.data()));
  --active_;
}

void TweenRunner::TakeStartValues(TweenData& t) {
  t.started = true;
  Transform* tr = t.target ? &t.target->transform() : nullptr;
  const glm::vec4 current_colour = t.get ? t.get() : glm::vec4(1.0f);
  switch (t.kind) {
    case TweenKind::Move:
    case TweenKind::LocalMove:
    case TweenKind::Scale: {
      if (!tr) return;
      const glm::vec3 v = t.kind == TweenKind::Move        ? tr->position()
                          : t.kind == TweenKind::LocalMove ? tr->localPosition()
                                                           : tr->localScale();
      t.from = glm::vec4(v, 0.0f);
      t.to = t.relative ? t.from + glm::vec4(glm::vec3(t.end), 0.0f) : glm::vec4(glm::vec3(t.end), 0.0f);
      return;
    }
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      if (!tr) return;
      const glm::quat q = t.kind == TweenKind::Rotate ? tr->rotation() : tr->localRotation();
      const glm::quat goal = EulerDegrees(glm::vec3(t.end));
      t.from = FromQuat(q);
      // Multiplying on the right applies a relative rotation about the object's own turned axes.
      t.to = FromQuat(t.relative ? q * goal : goal);
      return;
    }
    case TweenKind::Colour:
      t.from = current_colour;
      t.to = t.relative ? t.from + t.end : t.end;
      return;
    case TweenKind::Fade:
      t.from = current_colour;
      t.to = current_colour;
      t.to.a = t.relative ? t.from.a + t.end.w : t.end.w;
      return;
    case TweenKind::Float:
      t.from = current_colour;
      t.to = glm::vec4(t.relative ? t.from.x + t.end.x : t.end.x, 0.0f, 0.0f, 0.0f);
      return;
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
      if (!tr) return;
      t.from = glm::vec4(t.kind == TweenKind::PunchPosition ? tr->localPosition() : tr->localScale(), 0.0f);
      // For punches `to` holds the punch vector itself, which ApplyProgress scales and adds to the
      // rest value; `relative` plays no part.
      t.to = t.end;
      return;
  }
}

void TweenRunner::ApplyProgress(TweenData& t, float fraction) {
  // Cycles count from 0, so the odd ones run back under Yoyo: with one cycle done, a fraction of
  // 0.25 gives p = 0.75.
  const bool backwards = t.loop_type == LoopType::Yoyo && t.cycles_done % 2 == 1;
  const float p = backwards ? 1.0f - fraction : fraction;
  Transform* tr = t.target ? &t.target->transform() : nullptr;
  if (IsPunch(t.kind)) {
    if (!tr) return;
    // Vibrato 10 over 0.5 s gives 5 half waves; over 0.1 s it gives 1, raised to 2 so that even a
    // short punch swings to both sides. Punches return before easing is applied.
    const float half_waves = std::max(2.0f, std::round(static_cast<float>(t.vibrato) * t.duration));
    const glm::vec3 v = glm::vec3(t.from) + glm::vec3(t.to) * PunchWave(p, half_waves, t.elasticity);
    if (t.kind == TweenKind::PunchPosition)
      tr->setLocalPosition(v);
    else
      tr->setLocalScale(v);
    return;
  }
  const float e = EaseValue(t.ease, p);
  switch (t.kind) {
    case TweenKind::Move:
      if (tr) tr->setPosition(glm::mix(glm::vec3(t.from), glm::vec3(t.to), e));
      return;
    case TweenKind::LocalMove:
      if (tr) tr->setLocalPosition(glm::mix(glm::vec3(t.from), glm::vec3(t.to), e));
      return;
    case TweenKind::Scale:
      if (tr) tr->setLocalScale(glm::mix(glm::vec3(t.from), glm::vec3(t.to), e));
      return;
    case TweenKind::Rotate:
    case TweenKind::LocalRotate: {
      if (!tr) return;
      const glm::quat q = glm::slerp(ToQuat(t.from), ToQuat(t.to), e);
      if (t.kind == TweenKind::Rotate)
        tr->setRotation(q);
      else
        tr->setLocalRotation(q);
      return;
    }
    case TweenKind::Colour:
      if (t.set) t.set(glm::mix(t.from, t.to, e));
      return;
    case TweenKind::Fade:
      if (t.set) {
        // The colour is read afresh and only its alpha replaced, so changes made to red, green and
        // blue during the fade survive.
        glm::vec4 c = t.get ? t.get() : t.from;
        c.a = glm::mix(t.from.a, t.to.a, e);
        t.set(c);
      }
      return;
    case TweenKind::Float:
      if (t.set) t.set(glm::vec4(glm::mix(t.from.x, t.to.x, e), 0.0f, 0.0f, 0.0f));
      return;
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
      return;
  }
}

void TweenRunner::Finish(uint32_t slot) {
  TweenData& t = slots_[slot];
  if (!t.started) TakeStartValues(t);
  // The last cycle ends at the end value, or at the start value when it ran back.
  const int last = std::max(0, t.cycles_done - 1);
  const int keep = t.cycles_done;
  // The finished cycle is already counted, while ApplyProgress needs its index. A Yoyo tween of 2
  // loops arrives with 2 done; index 1 runs back, so it ends at the start value.
  t.cycles_done = last;
  ApplyProgress(t, 1.0f);
  t.cycles_done = keep;
  t.elapsed = t.duration;
  t.complete = true;
  t.playing = false;
  if (t.auto_kill) {
    // The slot is freed before the call, so inside the callback the handle already reads as empty
    // and a new tween may reuse the slot.
    std::function<void()> callback = std::move(t.on_complete);
    Free(t);
    if (callback) callback();
    return;
  }
  if (t.on_complete) {
    // The callback may kill or reset this tween, or add tweens (which can move the slots): it is moved
    // out for the call and moved back while the slot still holds this tween without a new one, so
    // completing a kept tween copies (and allocates) nothing.
    const uint32_t serial = t.serial;
    std::function<void()> callback = std::move(t.on_complete);
    t.on_complete = nullptr;
    callback();
    if (slot < slots_.size()) {
      TweenData& now = slots_[slot];
      if (now.serial == serial && !now.on_complete) now.on_complete = std::move(callback);
    }
  }
}

void TweenRunner::Advance(uint32_t slot, float seconds) {
  if (seconds <= 0.0f) return;
  TweenData& t = slots_[slot];
  if (t.delay_left > 0.0f) {
    t.delay_left -= seconds;
    if (t.delay_left > 0.0f) return;
    // The time left over after the delay counts towards the first cycle: 0.05 s of delay and a
    // step of 0.08 s leave 0.03 s to play.
    seconds = -t.delay_left;
    t.delay_left = 0.0f;
  }
  if (!t.started) TakeStartValues(t);
  t.elapsed += seconds;
  // One long step can finish several cycles. With a duration of 0.5 and 1.2 s elapsed, two cycles
  // are counted and 0.2 s remains, so the value is written once, at 0.4 of the third.
  for (int cycle = 0;; ++cycle) {
    if (t.duration > 0.0f && t.elapsed < t.duration) {
      ApplyProgress(t, t.elapsed / t.duration);
      return;
    }
    ++t.cycles_done;
    if (t.loops >= 0 && t.cycles_done >= std::max(1, t.loops)) {
      Finish(slot);
      return;
    }
    // A zero duration never uses up elapsed time, so it counts one cycle per update; without this
    // exit an endless tween would loop here for ever.
    if (t.duration <= 0.0f || cycle >= kMaxCyclesPerStep) {
      t.elapsed = 0.0f;
      ApplyProgress(t, 0.0f);
      return;
    }
    t.elapsed -= t.duration;
  }
}

void TweenRunner::Play(TweenData& t) {
  // A completed tween must be rewound or restarted before it can play again.
  if (!t.complete) t.playing = true;
}

void TweenRunner::Pause(TweenData& t) { t.playing = false; }

void TweenRunner::Rewind(TweenData& t) {
  // The count is cleared before the value is written, or an odd Yoyo cycle would put fraction 0 at
  // the end value. The start values are kept, so a later run repeats the same path even if the
  // object has moved since.
  t.cycles_done = 0;
  if (t.started) ApplyProgress(t, 0.0f);
  t.elapsed = 0.0f;
  t.delay_left = t.delay;
  t.complete = false;
  t.playing = false;
}

void TweenRunner::Restart(TweenData& t) {
  Rewind(t);
  t.playing = true;
}

void TweenRunner::Complete(TweenHandle h) {
  TweenData* t = Lookup(h);
  if (!t || t->complete) return;
  // The count jumps to the full number of loops, so Yoyo lands where the whole run would have: 4
  // loops end on index 3, at the start value. An endless tween finishes its current cycle instead.
  t->cycles_done = t->loops > 0 ? std::max(t->loops, t->cycles_done + 1) : t->cycles_done + 1;
  Finish(h.slot());
}

void TweenRunner::Kill(TweenData& t) { Free(t); }

int TweenRunner::ForEach(std::string_view id, const GameObject* object, void (TweenRunner::*op)(TweenData&)) {
  int matched = 0;
  for (uint32_t slot = 1; slot < slots_.size(); ++slot) {
    TweenData& t = slots_[slot];
    if (t.serial == 0) continue;
    if (!id.empty() && t.id != id) continue;
    if (object && t.target.get() != object) continue;
    // A lost target is told apart from one never given by has_target. Such a tween is freed and
    // not counted as a match.
    if (t.has_target && !t.target) {
      Free(t);
      continue;
    }
    (this->*op)(t);
    ++matched;
  }
  return matched;
}

void TweenRunner::Step(float game_seconds, float real_seconds) {
  updating_ = true;
  ++update_count_;
  // Slots added during the walk lie beyond this size, and reused ones are skipped through
  // born_update, so a tween started by a callback waits for the next update.
  const size_t n = slots_.size();
  for (uint32_t slot = 1; slot < n; ++slot) {
    TweenData& t = slots_[slot];
    if (t.serial == 0 || !t.playing || t.born_update == update_count_) continue;
    if (t.has_target && !t.target) {
      Free(t);
      continue;
    }
    Advance(slot, t.real_time ? real_seconds : game_seconds);
  }
  updating_ = false;
}

void TweenRunner::Animate() { Step(Time::deltaTime, Time::unscaledDeltaTime); }

RK_REGISTER(TweenRunner) {
  r.property("active", [](const TweenRunner& t) { return static_cast<int>(t.active()); });
}

}  // namespace rk
