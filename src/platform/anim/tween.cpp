/*
 * Turns the fields set on a component into one pooled tween and passes control calls on to it.
 * Awake takes a slot from TweenRunner and copies the fields in; Start copies them again if the
 * tween has not taken its start values yet. The component keeps only a handle, so a killed tween
 * reads as empty and Ensure can build a new one. The ById calls bypass that handle and go through
 * Tweens.
 */
#include "platform/anim/tween.h"

#include <algorithm>
#include <utility>

#include "platform/anim/tween_runner.h"
#include "platform/anim/tweens.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {

// The pair is stored as well as pushed into the live tween, because a tween built later receives
// it through Configure. Find is used so that setting an accessor does not create a runner.
void Tween::SetAccessor(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set) {
  get_ = std::move(get);
  set_ = std::move(set);
  if (TweenRunner* runner = TweenRunner::Find())
    if (TweenData* t = runner->Lookup(handle_)) {
      t->get = get_;
      t->set = set_;
    }
}

void Tween::Configure(TweenData& t) const {
  const bool transform_kind =
      kind != TweenKind::Colour && kind != TweenKind::Fade && kind != TweenKind::Float;
  t.kind = kind;
  t.end = transform_kind ? glm::vec4(endValue, 0.0f) : endColour;
  if (kind == TweenKind::Fade) t.end = glm::vec4(0.0f, 0.0f, 0.0f, endColour.a);
  if (kind == TweenKind::Float) t.end = glm::vec4(endColour.x, 0.0f, 0.0f, 0.0f);
  t.duration = std::max(0.0f, duration);
  t.id = id;
  t.delay = t.delay_left = std::max(0.0f, delay);
  t.ease = ease;
  // Any negative count becomes -1 and 0 becomes 1, so -5 repeats for ever and 0 plays once.
  t.loops = loops < 0 ? -1 : std::max(1, loops);
  t.loop_type = loopType;
  t.real_time = realTime;
  t.relative = relative;
  t.vibrato = vibrato;
  t.elasticity = elasticity;
  // With auto-kill on, Finish would free the slot, and a later DORestart would build a new tween
  // starting from the object's current value instead of the original one.
  t.auto_kill = false;
  t.get = get_;
  t.set = set_;
}

void Tween::Build(bool play) {
  TweenRunner* runner = TweenRunner::Get();
  if (!runner) return;
  handle_ = runner->Create(kind, &gameObject(), glm::vec4(0.0f), duration);
  TweenData* t = runner->Lookup(handle_);
  Configure(*t);
  t->playing = play;
  t->on_complete = [self = Ref<Tween>(this)] {
    if (self) self->onComplete.Invoke();
  };
}

TweenHandle Tween::Ensure() {
  if (!handle_.valid()) Build(false);
  return handle_;
}

void Tween::Awake() {
  Build(autoplay);
  woke_playing_ = autoplay;
}

// Fields set after the component woke (outside a build scope) still count when nothing has run yet.
void Tween::Start() {
  TweenRunner* runner = TweenRunner::Find();
  TweenData* t = runner ? runner->Lookup(handle_) : nullptr;
  if (!t || t->started) return;
  Configure(*t);
  // A playing flag that differs from what Awake left shows that a control call came in between,
  // and that call wins. With autoplay true at Awake, DOPause before Start keeps the tween paused;
  // clearing autoplay instead leaves the flag alone, so it is paused here.
  if (t->playing == woke_playing_ && !t->complete) t->playing = autoplay;
}

void Tween::OnDestroy() { handle_.Kill(); }

void Tween::DOPlay() { Ensure().Play(); }
void Tween::DORestart() { Ensure().Restart(); }
void Tween::DORewind() { Ensure().Rewind(); }
// Pausing and killing have no use for a new tween, so they take the handle as it is.
void Tween::DOPause() { handle_.Pause(); }
void Tween::DOComplete() { Ensure().Complete(); }
void Tween::DOKill() { handle_.Kill(); }

void Tween::DOPlayById(const std::string& tween_id) { Tweens::Play(gameObject(), tween_id); }
void Tween::DORestartById(const std::string& tween_id) { Tweens::Restart(gameObject(), tween_id); }
void Tween::DORewindById(const std::string& tween_id) { Tweens::Rewind(gameObject(), tween_id); }
void Tween::DOPauseById(const std::string& tween_id) { Tweens::Pause(gameObject(), tween_id); }
void Tween::DOPlayAllById(const std::string& tween_id) { Tweens::Play(tween_id); }
void Tween::DORestartAllById(const std::string& tween_id) { Tweens::Restart(tween_id); }
void Tween::DORewindAllById(const std::string& tween_id) { Tweens::Rewind(tween_id); }
void Tween::DOPauseAllById(const std::string& tween_id) { Tweens::Pause(tween_id); }

RK_REGISTER(Tween) {
  r.op("DOPlay", &Tween::DOPlay);
  r.op("DORestart", &Tween::DORestart);
  r.op("DORewind", &Tween::DORewind);
  r.op("DOPause", &Tween::DOPause);
  r.op("DOComplete", &Tween::DOComplete);
  r.op("DOKill", &Tween::DOKill);
  r.op("DOPlayById", &Tween::DOPlayById);
  r.op("DORestartById", &Tween::DORestartById);
  r.op("DORewindById", &Tween::DORewindById);
  r.op("DOPauseById", &Tween::DOPauseById);
  r.op("DOPlayAllById", &Tween::DOPlayAllById);
  r.op("DORestartAllById", &Tween::DORestartAllById);
  r.op("DORewindAllById", &Tween::DORewindAllById);
  r.op("DOPauseAllById", &Tween::DOPauseAllById);
  r.field("id", &Tween::id);
  r.field("kind", &Tween::kind);
  r.field("endValue", &Tween::endValue);
  r.field("duration", &Tween::duration);
  r.field("delay", &Tween::delay);
  r.field("ease", &Tween::ease);
  r.field("loops", &Tween::loops);
  r.field("loopType", &Tween::loopType);
  r.field("autoplay", &Tween::autoplay);
  r.field("realTime", &Tween::realTime);
  r.field("relative", &Tween::relative);
  r.field("vibrato", &Tween::vibrato);
  r.field("elasticity", &Tween::elasticity);
  r.property("isPlaying", [](const Tween& t) { return t.isPlaying(); });
  r.property("isComplete", [](const Tween& t) { return t.isComplete(); });
}

}  // namespace rk
