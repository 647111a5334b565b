/*
 * Starts tweens from code and controls them, while the tween state itself lives in TweenRunner.
 * The DO... functions pack an end value into a vec4 and go through Start or StartAccessor, which
 * return a TweenHandle. The handle's methods look the tween up again on every call, so a setting
 * chained onto a tween that is gone does nothing. The Tweens functions instead sweep the runner's
 * slots by id and object. Starting asks for the runner with TweenRunner::Get(), the rest with
 * TweenRunner::Find().
 */
#include "platform/anim/tweens.h"

#include <algorithm>
#include <utility>

#include "platform/anim/tween_runner.h"
#include "platform/core/app_settings.h"
#include "platform/core/game_object.h"

namespace rk {
namespace {
// A new app run has no tweens.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Tweens::KillAll(); });
}  // namespace
namespace {

// CreateOrReplace gets the kind and the target's game object, the pair that decides which running
// tween is replaced. Without a runner the caller gets a default handle.
TweenHandle Start(TweenKind kind, Transform& target, const glm::vec4& end, float duration) {
  TweenRunner* runner = TweenRunner::Get();
  if (!runner) return {};
  return runner->CreateOrReplace(kind, target.gameObject(), end, duration);
}

// Uses Create, not CreateOrReplace: one owner may have several accessors of the same kind, such as
// two separate floats. The getter and setter are attached after creation, before the caller gets
// the handle.
TweenHandle StartAccessor(TweenKind kind, ColourGetter get, ColourSetter set, const glm::vec4& end,
                          float duration, GameObject* owner) {
  TweenRunner* runner = TweenRunner::Get();
  if (!runner) return {};
  const TweenHandle h = runner->Create(kind, owner, end, duration);
  TweenData* t = runner->Lookup(h);
  t->get = std::move(get);
  t->set = std::move(set);
  return h;
}

// Applies a TweenRunner member such as &TweenRunner::Pause through ForEach and passes on its
// count; without a runner nothing is reached and the count is 0.
int Each(std::string_view id, const GameObject* object, void (TweenRunner::*op)(TweenData&)) {
  TweenRunner* runner = TweenRunner::Find();
  return runner ? runner->ForEach(id, object, op) : 0;
}

// Serial 0 marks a slot with no tween in it, and a tween whose target has since been destroyed
// does not match either. An empty id and a null object each match anything, so callers that must
// not reach every tween have to rule that out themselves.
bool Matches(const TweenData& t, std::string_view id, const GameObject* object) {
  if (t.serial == 0 || (t.has_target && !t.target)) return false;
  if (!id.empty() && t.id != id) return false;
  return !object || t.target.get() == object;
}

int CompleteEach(std::string_view id, const GameObject* object) {
  TweenRunner* runner = TweenRunner::Find();
  if (!runner) return 0;
  // slotCount() is read again on every turn, so a slot added by a callback during the sweep is
  // visited too. Slot 0 is skipped, as in CountEach.
  int done = 0;
  // Completing runs callbacks, which may start or kill tweens: look each slot up afresh.
  for (uint32_t slot = 1; slot < runner->slotCount(); ++slot) {
    // Tweens that are complete but kept are passed over, so their callbacks do not run again and
    // they are not counted.
    if (!Matches(runner->slot(slot), id, object) || runner->slot(slot).complete) continue;
    runner->Complete(runner->HandleOf(slot));
    ++done;
  }
  return done;
}

// No callbacks run here, so holding a reference to the slot is fine, unlike in CompleteEach.
int CountEach(std::string_view id, const GameObject* object, bool playing_only) {
  const TweenRunner* runner = TweenRunner::Find();
  if (!runner) return 0;
  int n = 0;
  for (uint32_t slot = 1; slot < runner->slotCount(); ++slot) {
    const TweenData& t = runner->slot(slot);
    if (Matches(t, id, object) && (!playing_only || t.playing)) ++n;
  }
  return n;
}

}  // namespace

// The three components travel in x, y and z; w is just filler for these transform kinds.
TweenHandle DOMove(Transform& target, const glm::vec3& position, float duration) {
  return Start(TweenKind::Move, target, glm::vec4(position, 0.0f), duration);
}
TweenHandle DOLocalMove(Transform& target, const glm::vec3& local_position, float duration) {
  return Start(TweenKind::LocalMove, target, glm::vec4(local_position, 0.0f), duration);
}
TweenHandle DORotate(Transform& target, const glm::vec3& euler_degrees, float duration) {
  return Start(TweenKind::Rotate, target, glm::vec4(euler_degrees, 0.0f), duration);
}
TweenHandle DOLocalRotate(Transform& target, const glm::vec3& euler_degrees, float duration) {
  return Start(TweenKind::LocalRotate, target, glm::vec4(euler_degrees, 0.0f), duration);
}
TweenHandle DOScale(Transform& target, const glm::vec3& local_scale, float duration) {
  return Start(TweenKind::Scale, target, glm::vec4(local_scale, 0.0f), duration);
}

TweenHandle DOPunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                            float elasticity) {
  TweenHandle h = Start(TweenKind::PunchPosition, target, glm::vec4(punch, 0.0f), duration);
  // Set after Start because the creation call has no room for them; the lookups also cover the
  // case where no tween was made.
  if (TweenRunner* runner = TweenRunner::Find())
    if (TweenData* t = runner->Lookup(h)) {
      t->vibrato = vibrato;
      t->elasticity = elasticity;
    }
  return h;
}

TweenHandle DOPunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato,
                         float elasticity) {
  TweenHandle h = Start(TweenKind::PunchScale, target, glm::vec4(punch, 0.0f), duration);
  if (TweenRunner* runner = TweenRunner::Find())
    if (TweenData* t = runner->Lookup(h)) {
      t->vibrato = vibrato;
      t->elasticity = elasticity;
    }
  return h;
}

TweenHandle DOColor(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                    const glm::vec4& colour, float duration, GameObject* owner) {
  return StartAccessor(TweenKind::Colour, std::move(get), std::move(set), colour, duration, owner);
}

TweenHandle DOFade(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, float alpha,
                   float duration, GameObject* owner) {
  // Only the alpha in w carries meaning; the kind, Fade rather than Colour, is what tells the zero
  // colour channels from a fade to black.
  return StartAccessor(TweenKind::Fade, std::move(get), std::move(set), glm::vec4(0.0f, 0.0f, 0.0f, alpha),
                       duration, owner);
}

TweenHandle DOFloat(std::function<float()> get, std::function<void(float)> set, float value, float duration,
                    GameObject* owner) {
  // The float rides in x: a value of 0.5 becomes (0.5, 0, 0, 0), and the setter hands v.x back. An
  // empty function stays empty, because a lambda wrapped round it would test as set and then throw
  // std::bad_function_call when called.
  ColourGetter g = get ? ColourGetter([get = std::move(get)] { return glm::vec4(get(), 0.0f, 0.0f, 0.0f); })
                       : ColourGetter();
  ColourSetter s =
      set ? ColourSetter([set = std::move(set)](const glm::vec4& v) { set(v.x); }) : ColourSetter();
  return StartAccessor(TweenKind::Float, std::move(g), std::move(s), glm::vec4(value, 0.0f, 0.0f, 0.0f),
                       duration, owner);
}

// The empty check belongs to the calls by id alone: further down, an empty id with a null object
// means every tween. The overloads with an object pass an empty id on, as the object already
// narrows the sweep.
int Tweens::Play(std::string_view id) { return id.empty() ? 0 : Each(id, nullptr, &TweenRunner::Play); }
int Tweens::Restart(std::string_view id) { return id.empty() ? 0 : Each(id, nullptr, &TweenRunner::Restart); }
int Tweens::Rewind(std::string_view id) { return id.empty() ? 0 : Each(id, nullptr, &TweenRunner::Rewind); }
int Tweens::Pause(std::string_view id) { return id.empty() ? 0 : Each(id, nullptr, &TweenRunner::Pause); }
int Tweens::Kill(std::string_view id) { return id.empty() ? 0 : Each(id, nullptr, &TweenRunner::Kill); }
// Completing has its own sweep instead of Each, because callbacks can change the slots along the
// way.
int Tweens::Complete(std::string_view id) { return id.empty() ? 0 : CompleteEach(id, nullptr); }
int Tweens::Play(const GameObject& o, std::string_view id) { return Each(id, &o, &TweenRunner::Play); }
int Tweens::Restart(const GameObject& o, std::string_view id) { return Each(id, &o, &TweenRunner::Restart); }
int Tweens::Rewind(const GameObject& o, std::string_view id) { return Each(id, &o, &TweenRunner::Rewind); }
int Tweens::Pause(const GameObject& o, std::string_view id) { return Each(id, &o, &TweenRunner::Pause); }
int Tweens::Kill(const GameObject& o, std::string_view id) { return Each(id, &o, &TweenRunner::Kill); }
int Tweens::Complete(const GameObject& o, std::string_view id) { return CompleteEach(id, &o); }

int Tweens::Count(std::string_view id, const GameObject* object) { return CountEach(id, object, false); }
int Tweens::CountPlaying(std::string_view id, const GameObject* object) {
  return CountEach(id, object, true);
}

void Tweens::KillAll() {
  // The empty id and null object that the id-only calls refuse are used on purpose here to reach
  // everything.
  if (TweenRunner* runner = TweenRunner::Find()) runner->ForEach({}, nullptr, &TweenRunner::Kill);
}

// ----- TweenHandle -----

namespace {
// Null when there is no runner or the tween is gone. The pointer is for immediate use and is not
// kept, since the slot may later hold something else.
TweenData* Resolve(const TweenHandle& h) {
  TweenRunner* runner = TweenRunner::Find();
  return runner ? runner->Lookup(h) : nullptr;
}
}  // namespace

bool TweenHandle::valid() const { return Resolve(*this) != nullptr; }
bool TweenHandle::isPlaying() const {
  const TweenData* t = Resolve(*this);
  return t && t->playing;
}
// Also false once a finished tween has been removed, so false alone does not mean it is still
// running.
bool TweenHandle::isComplete() const {
  const TweenData* t = Resolve(*this);
  return t && t->complete;
}
float TweenHandle::elapsed() const {
  const TweenData* t = Resolve(*this);
  return t ? t->elapsed : 0.0f;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (TweenData* t = Resolve(*this)) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
  if (TweenData* t = Resolve(*this)) {
    // Negative delays become 0, and so does NaN, because std::max keeps its first argument when
    // the comparison fails.
    t->delay = std::max(0.0f, seconds);
    // The countdown is reset only before the start; on a started tween just the stored delay
    // changes, and the current run goes on.
    if (!t->started) t->delay_left = t->delay;
  }
  return *this;
}
TweenHandle& TweenHandle::SetLoops(int cycles, LoopType type) {
  if (TweenData* t = Resolve(*this)) {
    // Any negative count is stored as -1 and 0 is raised to 1: -5 gives -1, 0 gives 1, 3 stays 3.
    t->loops = cycles < 0 ? -1 : std::max(1, cycles);
    t->loop_type = type;
  }
  return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool real_time) {
  if (TweenData* t = Resolve(*this)) t->real_time = real_time;
  return *this;
}
TweenHandle& TweenHandle::SetId(std::string_view id) {
  if (TweenData* t = Resolve(*this)) t->id.assign(id);
  return *this;
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
  // Ignored once the tween has started, as its start values have been taken by then.
  if (TweenData* t = Resolve(*this); t && !t->started) t->relative = relative;
  return *this;
}
TweenHandle& TweenHandle::SetAutoKill(bool auto_kill) {
  if (TweenData* t = Resolve(*this)) t->auto_kill = auto_kill;
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  // Holds one callback: a second call replaces the first, and an empty function removes it.
  if (TweenData* t = Resolve(*this)) t->on_complete = std::move(callback);
  return *this;
}

// Find() needs no check of its own here, since Resolve returns a tween only when there is a
// runner. The same holds for Pause, Restart, Rewind and Kill.
void TweenHandle::Play() {
  if (TweenData* t = Resolve(*this)) TweenRunner::Find()->Play(*t);
}
void TweenHandle::Pause() {
  if (TweenData* t = Resolve(*this)) TweenRunner::Find()->Pause(*t);
}
void TweenHandle::Restart() {
  if (TweenData* t = Resolve(*this)) TweenRunner::Find()->Restart(*t);
}
void TweenHandle::Rewind() {
  if (TweenData* t = Resolve(*this)) TweenRunner::Find()->Rewind(*t);
}
// Passes the handle instead of a TweenData reference, which could go stale while the completion
// callbacks start or kill tweens.
void TweenHandle::Complete() {
  if (TweenRunner* runner = TweenRunner::Find()) runner->Complete(*this);
}
void TweenHandle::Kill() {
  if (TweenData* t = Resolve(*this)) TweenRunner::Find()->Kill(*t);
}

}  // namespace rk
