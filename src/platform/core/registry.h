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
template <class R>
class RecordBuilder;

// An operation's parameter that takes a component: the object passed must carry one of this type.
struct ComponentParam {
  const std::type_info* type = nullptr;
  bool (*is)(Component*) = nullptr;
};

struct OperationInfo {
  std::string name;
  std::vector<ValueKind> params;
  // Per parameter: the component an object argument must carry (empty for other parameters).
  std::vector<ComponentParam> components;
  bool is_static = false;
  std::function<Value(Component*, std::span<const Value>)> invoke;
};

// Where a member leads to records: one record held by value, or a list of them. `at` gives the record's
// address (a list's element at `index`, null past the end; a single record ignores the index).
template <class Owner>
struct RecordLink {
  std::type_index type{typeid(void)};
  bool list = false;
  std::function<void*(Owner*, size_t index)> at;
};

// How a member is read and written by name. Owner is Component for a component's fields and void for the
// fields of a record.
template <class Owner>
struct MemberAccess {
  ValueKind kind = ValueKind::None;
  bool writable = true;
  std::function<Value(const Owner*)> get;
  std::function<bool(Owner*, const Value&)> set;  // false when the value does not fit
  // List fields (read by name as their size): the element at an index, or nothing past the end. Empty
  // for fields that are not lists.
  std::function<std::optional<Value>(const Owner*, size_t)> element;
  // Set for a record member (read as nothing) and for a list of records (read as its size).
  std::optional<RecordLink<Owner>> record;
};

struct FieldInfo : MemberAccess<Component> {
  std::string name;
  bool is_static = false;
};

struct RecordFieldInfo : MemberAccess<void> {
  std::string name;
};

// An operation of a record, called on one entry (`AudioManager.audioSettings[0].SetExposedParam 0.5`).
struct RecordOperationInfo {
  std::string name;
  std::vector<ValueKind> params;
  std::vector<ComponentParam> components;
  std::function<Value(void*, std::span<const Value>)> invoke;
};

// A plain struct held in component fields, with its fields and operations by name.
struct RecordInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::vector<RecordFieldInfo> fields;
  std::vector<RecordOperationInfo> operations;

  const RecordFieldInfo* FindField(std::string_view field) const;
  const RecordOperationInfo* FindOperation(std::string_view op) const;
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

  // Calls `op` on one record, with the same argument checks as a component's operation.
  static MemberResult CallRecord(void* record, const RecordInfo& type, std::string_view op,
                                 std::span<const Value> args);

  // Records, by their type or name.
  static const RecordInfo* FindRecord(std::type_index type);
  static const RecordInfo* FindRecord(std::string_view name);
  static std::vector<const RecordInfo*> AllRecords();

  template <class T>
  static bool Add(const char* name, void (*describe)(TypeBuilder<T>&));
  template <class R>
  static bool AddRecord(const char* name, void (*describe)(RecordBuilder<R>&));

  static TypeInfo& Create(const char* name, std::type_index type);
  static RecordInfo& CreateRecord(const char* name, std::type_index type);
};

namespace detail {

template <class F>
inline constexpr bool kIsRecordList = false;
template <class R>
inline constexpr bool kIsRecordList<std::vector<R>> = Record<R>;

// Fills `f` for a member of type F that `addr` finds on its owner (addr: Owner* -> F*). Field access by
// name is for scenarios and tools; the owner is never a const object, so reads may go through `addr`.
template <class F, class Owner, class Addr>
void DescribeMember(MemberAccess<Owner>& f, Addr addr) {
  if constexpr (Encodable<F>) {
    f.kind = FieldCodec<F>::kind;
    f.writable = FieldCodec<F>::writable;
    f.get = [addr](const Owner* o) { return FieldCodec<F>::Get(*addr(const_cast<Owner*>(o))); };
    f.set = [addr](Owner* o, const Value& v) { return FieldCodec<F>::Set(*addr(o), v); };
    if constexpr (kIsListField<F>) {
      f.element = [addr](const Owner* o, size_t i) {
        return FieldCodec<F>::Element(*addr(const_cast<Owner*>(o)), i);
      };
    }
    if constexpr (kIsRecordList<F>) {
      f.record = RecordLink<Owner>{typeid(typename F::value_type), true, [addr](Owner* o, size_t i) -> void* {
                                     F& list = *addr(o);
                                     return i < list.size() ? static_cast<void*>(&list[i]) : nullptr;
                                   }};
    }
  } else {
    static_assert(Record<F>, "a registered field is a value, a list, a reference or a record");
    f.kind = ValueKind::None;
    f.writable = false;
    f.get = [](const Owner*) { return Value{}; };
    f.set = [](Owner*, const Value&) { return false; };
    f.record = RecordLink<Owner>{typeid(F), false,
                                 [addr](Owner* o, size_t) -> void* { return static_cast<void*>(addr(o)); }};
  }
}

// The component an argument of type A must carry, if it is a component argument.
template <class A>
ComponentParam ComponentOf() {
  if constexpr (requires { ArgCodec<A>::component; })
    return {&ArgCodec<A>::component, &ArgCodec<A>::Is};
  else
    return {};
}

}  // namespace detail

// Describes a record's fields: RK_REGISTER_RECORD(DailyRewardInfo) { r.field("coins", ...); }.
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordInfo& info) : info_(info) {}

  template <class F, class C>
  RecordBuilder& field(std::string name, F C::*member) {
    static_assert(std::is_base_of_v<C, R> || std::is_same_v<C, R>);
    RecordFieldInfo f;
    f.name = std::move(name);
    detail::DescribeMember<F>(static_cast<MemberAccess<void>&>(f),
                              [member](void* p) { return &(static_cast<R*>(p)->*member); });
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class Ret, class C, class... A>
  RecordBuilder& op(std::string name, Ret (C::*fn)(A...)) {
    add_op<Ret, A...>(std::move(name), [fn](void* p, auto&&... a) {
      return (static_cast<R*>(p)->*fn)(std::forward<decltype(a)>(a)...);
    });
    return *this;
  }
  template <class Ret, class C, class... A>
  RecordBuilder& op(std::string name, Ret (C::*fn)(A...) const) {
    add_op<Ret, A...>(std::move(name), [fn](void* p, auto&&... a) {
      return (static_cast<const R*>(p)->*fn)(std::forward<decltype(a)>(a)...);
    });
    return *this;
  }

 private:
  template <class Ret, class... A, class Fn>
  void add_op(std::string name, Fn fn) {
    RecordOperationInfo o;
    o.name = std::move(name);
    o.params = {ArgCodec<std::decay_t<A>>::kind...};
    o.components = {detail::ComponentOf<std::decay_t<A>>()...};
    o.invoke = [fn](void* p, std::span<const Value> args) -> Value {
      return Invoke<Ret, A...>(fn, p, args, std::index_sequence_for<A...>{});
    };
    info_.operations.push_back(std::move(o));
  }
  template <class Ret, class... A, class Fn, size_t... I>
  static Value Invoke(Fn& fn, void* p, std::span<const Value> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<Ret>) {
      fn(p, ArgCodec<std::decay_t<A>>::From(args[I])...);
      return {};
    } else {
      return FieldCodec<std::decay_t<Ret>>::Get(fn(p, ArgCodec<std::decay_t<A>>::From(args[I])...));
    }
  }
  RecordInfo& info_;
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
    detail::DescribeMember<F>(static_cast<MemberAccess<Component>&>(f),
                              [member](Component* c) { return &(static_cast<T*>(c)->*member); });
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class F>
  TypeBuilder& field(std::string name, F* static_member) {
    FieldInfo f;
    f.name = std::move(name);
    f.is_static = true;
    detail::DescribeMember<F>(static_cast<MemberAccess<Component>&>(f),
                              [static_member](Component*) { return static_member; });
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
    o.components = {detail::ComponentOf<std::decay_t<A>>()...};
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

template <class R>
bool Registry::AddRecord(const char* name, void (*describe)(RecordBuilder<R>&)) {
  RecordInfo& info = CreateRecord(name, std::type_index(typeid(R)));
  RecordBuilder<R> builder(info);
  describe(builder);
  return true;
}

}  // namespace rk

#define RK_REGISTER(Type)                                     \
  static void rk_describe_##Type(::rk::TypeBuilder<Type>& r); \
  [[maybe_unused]] static const bool rk_registered_##Type =   \
      ::rk::Registry::Add<Type>(#Type, &rk_describe_##Type);  \
  static void rk_describe_##Type([[maybe_unused]] ::rk::TypeBuilder<Type>& r)

// A record's fields, next to the registration of the component that holds it:
//   RK_REGISTER_RECORD(DailyRewardInfo) { r.field("coins", &DailyRewardInfo::coins); }
#define RK_REGISTER_RECORD(Type)                                          \
  static void rk_describe_record_##Type(::rk::RecordBuilder<Type>& r);    \
  [[maybe_unused]] static const bool rk_registered_record_##Type =        \
      ::rk::Registry::AddRecord<Type>(#Type, &rk_describe_record_##Type); \
  static void rk_describe_record_##Type([[maybe_unused]] ::rk::RecordBuilder<Type>& r)
