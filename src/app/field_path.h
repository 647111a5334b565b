#pragma once
// Reads and writes `Type.field[.sub...]` paths as scenarios and tools write them: a static of Type, or a
// field of the first active instance of Type in the loaded scenes; a sub-field of a reference reads the
// referenced object (`.active` is active-in-hierarchy, `.activeSelf`, `.name`, or any registered field of a
// component on it, such as `.text`, `.value`, `.interactable`).
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace rk {

class Engine;
class Component;

struct FieldRead {
  bool ok = false;
  std::string error;
  Value value;
};

FieldRead ReadFieldPath(Engine& engine, const std::vector<std::string>& path);
FieldRead WriteFieldPath(Engine& engine, const std::vector<std::string>& path, const Value& value);
// The first active instance of a registered type (derived types count), or null.
Component* FindActiveInstance(Engine& engine, const std::string& type_name);

}  // namespace rk
