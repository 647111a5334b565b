/*
 * Walks the components of an object, asks the registry whether each has the named operation and
 * calls it there, counting the calls.
 */
#include "platform/anim/send_message.h"

#include <span>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk {

int SendMessage(GameObject& object, std::string_view operation, const Value& argument) {
  const Ref<GameObject> alive(&object);
  int received = 0;
  // Index walk: a receiver may add components to the object.
  for (size_t i = 0; alive && i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->alive()) continue;
    const TypeInfo* type = Registry::Of(*c);
    if (!type) continue;
    const OperationInfo* op = type->FindOperation(operation);
    if (!op || op->is_static) continue;
    // Dropping a surplus argument lets one event reach operations with and without a parameter.
    const bool pass = !op->params.empty() && KindOf(argument) != ValueKind::None;
    const MemberResult r = Registry::Call(
        c, *type, operation, pass ? std::span<const Value>(&argument, 1) : std::span<const Value>());
    if (!r.ok) log::error("message to '" + object.name + "' failed: " + r.error);
    // A failed call counts too, so the warning below is about missing receivers, not about failed
    // calls.
    ++received;
  }
  if (received == 0 && alive)
    log::warn("message '" + std::string(operation) + "' to '" + object.name + "' has no receiver");
  return received;
}

}  // namespace rk
