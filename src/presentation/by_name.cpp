/*
 * Reaches objects and components by name through the registry. A failed lookup becomes null, and
 * the helpers accept null in turn, so they can be nested without checks between the steps.
 */
#include "presentation/by_name.h"

#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"

namespace rk {
namespace {

GameObject* AsObject(const MemberResult& r) {
  // A failed read or call, and a value of another kind than an object, both end as null here.
  const ObjectValue* o = r.ok ? std::get_if<ObjectValue>(&r.value) : nullptr;
  return o ? o->object : nullptr;
}

}  // namespace

Component* ComponentNamed(const GameObject* object, std::string_view type) {
  if (!object) return nullptr;
  for (const auto& c : object->components()) {
    const TypeInfo* t = Registry::Of(*c);
    if (t && t->name == type) return c.get();
  }
  return nullptr;
}

Component* InstanceNamed(std::string_view type, std::string_view field) {
  const TypeInfo* t = Registry::Find(type);
  if (!t) return nullptr;
  // The static field yields an object rather than a component, so the component is searched for on
  // that object by the same type name.
  return ComponentNamed(AsObject(Registry::Get(nullptr, *t, field)), type);
}

GameObject* ObjectFromCall(Component* target, std::string_view op) {
  if (!target) return nullptr;
  return AsObject(Registry::Call(*target, op));
}

GameObject* ObjectField(const Component* target, std::string_view field) {
  const TypeInfo* t = target ? Registry::Of(*target) : nullptr;
  return t ? AsObject(Registry::Get(target, *t, field)) : nullptr;
}

}  // namespace rk
