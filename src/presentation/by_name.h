#pragma once
// Reaching components of other subsystems by their registered names (the tank's bullet pool, the road
// streamer), so these visual behaviours need no compile-time tie to them and do nothing while the scene
// has none.
#include <string_view>

#include "platform/core/value.h"

namespace rk {

class Component;
class GameObject;

// The component of the registered type `type` on `object`, or null.
Component* ComponentNamed(const GameObject* object, std::string_view type);
// The component that the static object field `Type.field` (a scene-wide instance) points at, or null.
Component* InstanceNamed(std::string_view type, std::string_view field);
// The object that `op` of `target` returns, or an object field of `target`; null when there is none.
GameObject* ObjectFromCall(Component* target, std::string_view op);
GameObject* ObjectField(const Component* target, std::string_view field);

}  // namespace rk
