#pragma once
// Calls a registered operation by name on every component of an object that has it, as animation events
// and end-of-path messages do. An operation that takes no argument is called without the one given.
#include <string_view>

#include "platform/core/value.h"

namespace rk {

class GameObject;

// Returns how many components received the call. Logs a warning naming the object and the operation when
// none has it; a call that fails (wrong argument kind) is logged as an error.
int SendMessage(GameObject& object, std::string_view operation, const Value& argument = {});

}  // namespace rk
