#pragma once
// The member registry: every component type registers its public operations and fields by name, so that
// buttons, animation events, timeline signals, delayed calls, scenarios, the inspector and dumps can reach
// them. Registration is one line per member, in the component's .cpp:
//
//   RK_REGISTER(SoundManager) {
//     r.op("Accept", &SoundManager::Accept);
//     r.op("OpenUrl", &SoundManager::OpenUrl);
//     r.field("PolicyPannel", &SoundManager::PolicyPannel);
//     r.field("SpecialScreentoopen", &SoundManager::SpecialScreentoopen);  // a static
//   }
//
// A wrong name or argument gives an error naming the type and the member; nothing throws.
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/core/value.h"

namespace rk {

class Routine;

class Component;
template <class T>
class TypeBuilder;

struct OperationInfo {
  std::string name;
  std::vector<ValueKind> params;
  bool is_static = false;
  std::function<Value(Component*, std::span<const Value>)> invoke;
};

struct FieldInfo {
  std::string name;
  ValueKind kind = ValueKind::None;
  bool is_static = false;
  bool writable = true;
  std::function<Value(const Component*)> get;
  std::function<bool(Component*, const Value&)> set;  // false when the value does not fit
  // List fields (read by name as their size): the element at an index, or nothing past the end. Empty
  // for fields that are not lists.
  std::function<std::optional<Value>(const Component*, size_t)> element;
};

struct TypeInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::optional<std::type_index> base_type;  // members of the base type are found through this one
  std::vector<OperationInfo> operations;
  std::vector<FieldInfo> fields;

  const OperationInfo* FindOperation(std::string_view op) const;
  const FieldInfo* FindField(std::string_view field) const;
};

// The outcome of a call or a field access by name.
struct MemberResult {
  bool ok = false;
  std::string error;  // e.g. "SoundManager has no operation 'Acept'"
  Value value;
};

class Registry {
 public:
  static const TypeInfo* Find(std::string_view type_name);
  static const TypeInfo* Find(std::type_index type);
  static const TypeInfo* Of(const Component& c);
  static std::vector<const TypeInfo*> All();

  // Calls `op` on `target` (or a static operation when target is null), converting int to float and
  // checking the argument count and kinds.
  static MemberResult Call(Component* target, const TypeInfo& type, std::string_view op,
                           std::span<const Value> args);
  static MemberResult Call(Component& target, std::string_view op, std::span<const Value> args = {});
  static MemberResult Get(const Component* target, const TypeInfo& type, std::string_view field);
  static MemberResult Set(Component* target, const TypeInfo& type, std::string_view field, const Value& v);

  template <class T>
  static bool Add(const char* name, void (*describe)(TypeBuilder<T>&));

  static TypeInfo& Create(const char* name, std::type_index type);
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base_type = std::type_index(typeid(B));
    return *this;
  }

  template <class R, class C, class... A>
  TypeBuilder& op(std::string name, R (C::*fn)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    add_op<R, A...>(std::move(name), false, [fn](Component* c, auto&&... a) {
      return (static_cast<T*>(c)->*fn)(std::forward<decltype(a)>(a)...);
    });
    return *this;
  }
  template <class R, class C, class... A>
  TypeBuilder& op(std::string name, R (C::*fn)(A...) const) {
    add_op<R, A...>(std::move(name), false, [fn](Component* c, auto&&... a) {
      return (static_cast<const T*>(c)->*fn)(std::forward<decltype(a)>(a)...);
    });
    return *this;
  }
  template <class R, class... A>
  TypeBuilder& op(std::string name, R (*fn)(A...)) {
    static_assert(!std::is_same_v<std::decay_t<R>, Routine>,
                  "a timed sequence needs its component to run on");
    add_op<R, A...>(std::move(name), true,
                    [fn](Component*, auto&&... a) { return fn(std::forward<decltype(a)>(a)...); });
    return *this;
  }

  template <class F, class C>
  TypeBuilder& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<F>::kind;
    f.writable = FieldCodec<F>::writable;
    f.get = [member](const Component* c) { return FieldCodec<F>::Get(static_cast<const T*>(c)->*member); };
    f.set = [member](Component* c, const Value& v) {
      return FieldCodec<F>::Set(static_cast<T*>(c)->*member, v);
    };
    if constexpr (kIsListField<F>) {
      f.element = [member](const Component* c, size_t i) {
        return FieldCodec<F>::Element(static_cast<const T*>(c)->*member, i);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class F>
  TypeBuilder& field(std::string name, F* static_member) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<F>::kind;
    f.is_static = true;
    f.writable = FieldCodec<F>::writable;
    f.get = [static_member](const Component*) { return FieldCodec<F>::Get(*static_member); };
    f.set = [static_member](Component*, const Value& v) { return FieldCodec<F>::Set(*static_member, v); };
    if constexpr (kIsListField<F>) {
      f.element = [static_member](const Component*, size_t i) {
        return FieldCodec<F>::Element(*static_member, i);
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A computed, read-only field.
  template <class Getter>
  TypeBuilder& property(std::string name, Getter getter) {
    using F = std::decay_t<decltype(getter(std::declval<const T&>()))>;
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldCodec<F>::kind;
    f.writable = false;
    f.get = [getter](const Component* c) { return FieldCodec<F>::Get(getter(*static_cast<const T*>(c))); };
    f.set = [](Component*, const Value&) { return false; };
    info_.fields.push_back(std::move(f));
    return *this;
  }

 private:
  template <class R, class... A, class Fn>
  void add_op(std::string name, bool is_static, Fn fn) {
    OperationInfo o;
    o.name = std::move(name);
    o.is_static = is_static;
    o.params = {ArgCodec<std::decay_t<A>>::kind...};
    o.invoke = [fn](Component* c, std::span<const Value> args) -> Value {
      return Invoke<R, A...>(fn, c, args, std::index_sequence_for<A...>{});
    };
    info_.operations.push_back(std::move(o));
  }
  template <class R, class... A, class Fn, size_t... I>
  static Value Invoke(Fn& fn, Component* c, std::span<const Value> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      fn(c, ArgCodec<std::decay_t<A>>::From(args[I])...);
      return {};
    } else if constexpr (std::is_same_v<std::decay_t<R>, Routine>) {
      // An operation that is a timed sequence starts it on its component, as a button bound to it does.
      static_cast<T*>(c)->StartCoroutine(fn(c, ArgCodec<std::decay_t<A>>::From(args[I])...));
      return {};
    } else {
      return FieldCodec<std::decay_t<R>>::Get(fn(c, ArgCodec<std::decay_t<A>>::From(args[I])...));
    }
  }
  TypeInfo& info_;
};

template <class T>
bool Registry::Add(const char* name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo& info = Create(name, std::type_index(typeid(T)));
  TypeBuilder<T> builder(info);
  describe(builder);
  return true;
}

}  // namespace rk

#define RK_REGISTER(Type)                                     \
  static void rk_describe_##Type(::rk::TypeBuilder<Type>& r); \
  [[maybe_unused]] static const bool rk_registered_##Type =   \
      ::rk::Registry::Add<Type>(#Type, &rk_describe_##Type);  \
  static void rk_describe_##Type([[maybe_unused]] ::rk::TypeBuilder<Type>& r)
