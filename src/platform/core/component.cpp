/*
 * Passes a component's requests on to the engine of the game object it is attached to, handing
 * over its own pointer so that routines and delayed calls can be ended per component. The
 * component itself holds just flags, which decide whether a request goes through. Calls that reach
 * the engine need object_ to be set; setEnabled alone tests it for null.
 */
#include "platform/core/component.h"

#include <typeinfo>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }

// The flag is stored before the checks, so a change made while detached or inactive is kept
// without telling the engine.
void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_ || !object_->activeInHierarchy() || destroying_) return;
  if (enabled)
    engine().Activate(this);
  else
    engine().Deactivate(this);
}

bool Component::isActiveAndEnabled() const { return on_; }

bool Component::WantsPhase(int phase) const {
  switch (phase) {
    case kFixedPhase:
      return wants_fixed_;
    case kUpdatePhase:
      return wants_update_;
    case kAnimatePhase:
      return wants_animate_;
    case kLatePhase:
      return wants_late_;
    default:
      // kGuiPhase lands here, as does any value without a case of its own.
      return wants_gui_;
  }
}

std::string Component::typeName() const {
  if (const TypeInfo* t = Registry::Of(*this)) return t->name;
  return typeid(*this).name();
}

// Tests the object's activity and not enabled_, so a disabled component on an active object can
// still start routines.
RoutineHandle Component::StartCoroutine(Routine routine) {
  if (!object_->activeInHierarchy() || destroying_) {
    log::warn("a routine of " + typeName() + " on '" + object_->name +
              "' was not started: the object is inactive");
    return {};
  }
  return engine().scheduler().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { engine().scheduler().Stop(handle); }
void Component::StopAllCoroutines() { engine().scheduler().StopAll(this); }

void Component::Invoke(std::string_view operation, float delay) {
  // Invoke is the repeating request with a repeat of 0.
  engine().AddInvoke(this, operation, delay, 0.0f);
}
void Component::InvokeRepeating(std::string_view operation, float delay, float repeat) {
  engine().AddInvoke(this, operation, delay, repeat);
}
void Component::CancelInvoke() { engine().CancelInvokes(this); }
void Component::CancelInvoke(std::string_view operation) { engine().CancelInvokes(this, operation); }
bool Component::IsInvoking() const { return engine().IsInvoking(this); }
bool Component::IsInvoking(std::string_view operation) const { return engine().IsInvoking(this, operation); }

}  // namespace rk
