#pragma once
// How field and argument types travel as Values. Supported: bool, int, float, double, std::string, enums
// (as int), glm::vec3, weak handles to objects and components (read-only, as the object), object templates
// (read-only, as their name), callback lists (read-only, as their number of listeners) and vectors
// (read-only, as their size; their elements are read by index where the element type is supported).
// A struct with none of these codecs is a record: its fields are described once by name (registry.h).
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/object.h"
#include "platform/core/object_template.h"
#include "platform/core/value.h"

namespace rk {

class GameObject;
class Component;
GameObject* ObjectOfComponent(const Component* c);

template <class F, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static constexpr ValueKind kind = ValueKind::Bool;
  static constexpr bool writable = true;
  static Value Get(bool v) { return v; }
  static bool Set(bool& f, const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return f = *b, true;
    return false;
  }
};

template <>
struct FieldCodec<int> {
  static constexpr ValueKind kind = ValueKind::Int;
  static constexpr bool writable = true;
  static Value Get(int v) { return v; }
  static bool Set(int& f, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return f = *i, true;
    return false;
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static constexpr ValueKind kind = ValueKind::Float;
  static constexpr bool writable = true;
  static Value Get(F v) { return static_cast<float>(v); }
  static bool Set(F& f, const Value& v) {
    if (auto* x = std::get_if<float>(&v)) return f = static_cast<F>(*x), true;
    if (auto* i = std::get_if<int>(&v)) return f = static_cast<F>(*i), true;
    return false;
  }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_enum_v<F>>> {
  static constexpr ValueKind kind = ValueKind::Int;
  static constexpr bool writable = true;
  static Value Get(F v) { return static_cast<int>(v); }
  static bool Set(F& f, const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return f = static_cast<F>(*i), true;
    return false;
  }
};

template <>
struct FieldCodec<std::string> {
  static constexpr ValueKind kind = ValueKind::String;
  static constexpr bool writable = true;
  static Value Get(const std::string& v) { return v; }
  static bool Set(std::string& f, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) return f = *s, true;
    return false;
  }
};

template <>
struct FieldCodec<glm::vec3> {
  static constexpr ValueKind kind = ValueKind::Vec3;
  static constexpr bool writable = true;
  static Value Get(const glm::vec3& v) { return v; }
  static bool Set(glm::vec3& f, const Value& v) {
    if (auto* x = std::get_if<glm::vec3>(&v)) return f = *x, true;
    return false;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static constexpr ValueKind kind = ValueKind::Object;
  static constexpr bool writable = false;
  static Value Get(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, GameObject>)
      return ObjectValue{r.get()};
    else
      return ObjectValue{ObjectOfComponent(r.get())};
  }
  static bool Set(Ref<T>&, const Value&) { return false; }
};

template <class T>
struct FieldCodec<T*> {
  static constexpr ValueKind kind = ValueKind::Object;
  static constexpr bool writable = false;
  static Value Get(T* p) {
    if constexpr (std::is_same_v<T, GameObject>)
      return ObjectValue{p};
    else
      return ObjectValue{ObjectOfComponent(p)};
  }
  static bool Set(T*&, const Value&) { return false; }
};

template <>
struct FieldCodec<ObjectTemplate> {
  static constexpr ValueKind kind = ValueKind::String;
  static constexpr bool writable = false;
  static Value Get(const ObjectTemplate& t) { return t.name; }
  static bool Set(ObjectTemplate&, const Value&) { return false; }
};

template <>
struct FieldCodec<const ObjectTemplate*> {
  static constexpr ValueKind kind = ValueKind::String;
  static constexpr bool writable = false;
  static Value Get(const ObjectTemplate* t) { return t ? t->name : std::string(); }
  static bool Set(const ObjectTemplate*&, const Value&) { return false; }
};

// A callback list reads as the number of its listeners.
template <class... A>
struct FieldCodec<CallbackList<A...>> {
  static constexpr ValueKind kind = ValueKind::Int;
  static constexpr bool writable = false;
  static Value Get(const CallbackList<A...>& l) { return static_cast<int>(l.size()); }
  static bool Set(CallbackList<A...>&, const Value&) { return false; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static constexpr ValueKind kind = ValueKind::Int;
  static constexpr bool writable = false;
  static Value Get(const std::vector<T>& v) { return static_cast<int>(v.size()); }
  static bool Set(std::vector<T>&, const Value&) { return false; }
  // The element at `index`; nothing when the index is past the end or the element type is not readable.
  static std::optional<Value> Element(const std::vector<T>& v, size_t index) {
    if constexpr (requires(const T& t) { FieldCodec<T>::Get(t); }) {
      if (index < v.size()) return FieldCodec<T>::Get(v[index]);
    }
    return std::nullopt;
  }
};

template <class F>
inline constexpr bool kIsListField = false;
template <class T>
inline constexpr bool kIsListField<std::vector<T>> = true;

// A type that travels as a Value.
template <class F>
concept Encodable = requires(const F& f) {
  FieldCodec<F>::Get(f);
};
// A plain struct whose fields are reached by name through its registered record description.
template <class F>
concept Record = std::is_class_v<F> && !Encodable<F>;

// The first component on `object` for which `is` holds; null when there is none or no object.
Component* FirstComponentOn(GameObject* object, bool (*is)(Component*));

// Operation arguments: bool, int, float (an int literal is accepted), strings, enums.
template <class A, class Enable = void>
struct ArgCodec;

template <>
struct ArgCodec<bool> {
  static constexpr ValueKind kind = ValueKind::Bool;
  static bool From(const Value& v) { return std::get<bool>(v); }
};
template <>
struct ArgCodec<int> {
  static constexpr ValueKind kind = ValueKind::Int;
  static int From(const Value& v) { return std::get<int>(v); }
};
template <>
struct ArgCodec<float> {
  static constexpr ValueKind kind = ValueKind::Float;
  static float From(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return std::get<float>(v);
  }
};
template <>
struct ArgCodec<std::string> {
  static constexpr ValueKind kind = ValueKind::String;
  static const std::string& From(const Value& v) { return std::get<std::string>(v); }
};
template <>
struct ArgCodec<std::string_view> {
  static constexpr ValueKind kind = ValueKind::String;
  static std::string_view From(const Value& v) { return std::get<std::string>(v); }
};
template <class A>
struct ArgCodec<A, std::enable_if_t<std::is_enum_v<A>>> {
  static constexpr ValueKind kind = ValueKind::Int;
  static A From(const Value& v) { return static_cast<A>(std::get<int>(v)); }
};

// Object arguments: the object itself (a pointer or a weak handle), or a component on it. A component
// argument names its type (`component`) so that an object without one is refused before the call.
template <>
struct ArgCodec<GameObject*> {
  static constexpr ValueKind kind = ValueKind::Object;
  static GameObject* From(const Value& v) { return std::get<ObjectValue>(v).object; }
};
template <class T>
struct ArgCodec<Ref<T>, std::enable_if_t<std::is_same_v<T, GameObject>>> {
  static constexpr ValueKind kind = ValueKind::Object;
  static Ref<T> From(const Value& v) { return Ref<T>(std::get<ObjectValue>(v).object); }
};
// Not GameObject (which may be incomplete where this is read), and derived from Component.
template <class T>
inline constexpr bool kIsComponentType =
    std::conjunction_v<std::negation<std::is_same<T, GameObject>>, std::is_base_of<Component, T>>;
template <class T>
struct ArgCodec<T*, std::enable_if_t<kIsComponentType<T>>> {
  static constexpr ValueKind kind = ValueKind::Object;
  static bool Is(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
  static inline const std::type_info& component = typeid(T);
  static T* From(const Value& v) {
    return dynamic_cast<T*>(FirstComponentOn(std::get<ObjectValue>(v).object, &Is));
  }
};
template <class T>
struct ArgCodec<Ref<T>, std::enable_if_t<kIsComponentType<T>>> {
  static constexpr ValueKind kind = ValueKind::Object;
  static bool Is(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
  static inline const std::type_info& component = typeid(T);
  static Ref<T> From(const Value& v) { return Ref<T>(ArgCodec<T*>::From(v)); }
};

}  // namespace rk
