#pragma once
// A value passed by name: operation arguments, field reads and writes, scenario literals and dumps.
#include <glm/vec3.hpp>
#include <string>
#include <variant>

namespace rk {

class GameObject;

// A reference field, read as the object it points at (null when empty or destroyed).
struct ObjectValue {
  GameObject* object = nullptr;
  bool operator==(const ObjectValue&) const = default;
};

using Value = std::variant<std::monostate, bool, int, float, std::string, glm::vec3, ObjectValue>;

enum class ValueKind { None, Bool, Int, Float, String, Vec3, Object };

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* KindName(ValueKind k);
std::string ToString(const Value& v);

}  // namespace rk
