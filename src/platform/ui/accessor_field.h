#pragma once
// Registered fields that go through a component's own getter and setter, for values whose writes must
// clamp or notify (a slider's value runs its listeners whether code or a scenario sets it).
//
//   RK_REGISTER_WITH_ACCESSORS(Slider) {
//     r.base<Selectable>();
//     info.fields.push_back(AccessorField<Slider>(
//         "value", [](const Slider& s) { return s.value(); }, [](Slider& s, float v) { s.SetValue(v); }));
//   }
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/core/registry.h"

namespace rk {

template <class T, class Getter, class Setter>
FieldInfo AccessorField(std::string name, Getter get, Setter set) {
  using V = std::decay_t<decltype(get(std::declval<const T&>()))>;
  FieldInfo f;
  f.name = std::move(name);
  f.kind = FieldCodec<V>::kind;
  f.writable = true;
  f.get = [get](const Component* c) { return FieldCodec<V>::Get(get(*static_cast<const T*>(c))); };
  f.set = [get, set](Component* c, const Value& v) {
    V converted = get(*static_cast<const T*>(c));
    if (!FieldCodec<V>::Set(converted, v)) return false;
    set(*static_cast<T*>(c), std::move(converted));
    return true;
  };
  return f;
}

template <class T>
bool RegisterWithAccessors(const char* name, void (*describe)(TypeBuilder<T>&, TypeInfo&)) {
  TypeInfo& info = Registry::Create(name, std::type_index(typeid(T)));
  TypeBuilder<T> builder(info);
  describe(builder, info);
  return true;
}

}  // namespace rk

#define RK_REGISTER_WITH_ACCESSORS(Type)                                            \
  static void rk_describe_##Type(::rk::TypeBuilder<Type>& r, ::rk::TypeInfo& info); \
  [[maybe_unused]] static const bool rk_registered_##Type =                         \
      ::rk::RegisterWithAccessors<Type>(#Type, &rk_describe_##Type);                \
  static void rk_describe_##Type([[maybe_unused]] ::rk::TypeBuilder<Type>& r,       \
                                 [[maybe_unused]] ::rk::TypeInfo& info)
