/*
 * Runs one name-bound call through the registry and logs a failure, so the listeners after it
 * still get their turn.
 */
#include "platform/core/callback_list.h"

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk {

void RunBoundCall(const BoundCall& call, const Value* argument) {
  Component* target = call.target.get();
  if (!target) {
    log::warn("callback '" + call.operation + "' skipped: its target is gone");
    return;
  }
  // A copy, so the appended argument does not pile up in the stored call.
  std::vector<Value> args = call.args;
  if (call.pass_argument && argument) args.push_back(*argument);
  MemberResult r = Registry::Call(*target, call.operation, args);
  if (!r.ok) log::error("callback failed: " + r.error);
}

}  // namespace rk
