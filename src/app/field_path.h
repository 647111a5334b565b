#pragma once
// Reads, writes and calls through paths as scenarios and tools write them (see scenario::Path):
//   Type.field           a static of Type, or a field of the first active instance of Type
//   NAME.x               the object named NAME, active or not ("quoted" in a script when it has spaces)
//   ....Component        a component on the object reached so far (derived types count)
//   ....field[i]         an element of a list field; for a list of records, the record at i
//   ....record.field     a field of a record (a registered plain struct), read and written in place
//   ....position.x       the object's own values: position, localPosition, rotation, localRotation (degrees),
//                        each with .x .y .z; active (in hierarchy), activeSelf, name, tag
//   ....text             a field of any component on the object; `text` falls back to the first child's Text
// A part that is no field of a component is looked up on the component's object, so `Type.position.x`
// reads the position of Type's first active instance.
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace rk {

class Engine;
class Component;
struct TypeInfo;
struct RecordInfo;

struct FieldRead {
  bool ok = false;
  std::string error;
  Value value;
};

FieldRead ReadFieldPath(Engine& engine, const std::vector<std::string>& path);
// Writes a registered field, an object's `active`, or one axis of its position or rotation.
FieldRead WriteFieldPath(Engine& engine, const std::vector<std::string>& path, const Value& value);
// The object an operation's argument names: an object's name (active or not), a type (its first active
// instance's object), or a path that reaches an object. The value is an ObjectValue, never null.
FieldRead ResolveObjectArgument(Engine& engine, const std::vector<std::string>& path);

// What `call PATH.Operation` reaches: the component that has the operation (null for a static one) and
// its type, or a record entry and its record type, or the reason it cannot be called.
struct CallTarget {
  Component* component = nullptr;
  const TypeInfo* type = nullptr;
  void* record = nullptr;
  const RecordInfo* record_type = nullptr;
  std::string error;
};
CallTarget ResolveCallTarget(Engine& engine, const std::vector<std::string>& target,
                             const std::string& operation);

// The first active instance of a registered type (derived types count), or null.
Component* FindActiveInstance(Engine& engine, const std::string& type_name);

}  // namespace rk
