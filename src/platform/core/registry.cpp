/*
 * Finds members of components and records by name, then calls, reads or writes them, turning a
 * mismatch into an error text. Descriptions enter through Create and CreateRecord, which hand out
 * references for the builders to fill, and stay in one process-wide store. A call looks up the
 * operation, passes the arguments through CheckArguments and only then runs the stored function;
 * field access uses the same kind of lookup but leaves judging the value to the field's own
 * setter. Type lookups climb to base types, record lookups do not.
 */
#include "platform/core/registry.h"

#include <fmt/format.h>

#include <memory>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace rk {
namespace {

// Descriptions found by name (in name order) and by C++ type.
template <class Info>
struct InfoTable {
  // This map owns the descriptions and by_type points at the same heap objects, so pointers handed
  // out stay valid as either map grows. std::less<> allows lookup by string_view without building
  // a string.
  std::map<std::string, std::unique_ptr<Info>, std::less<>> by_name;
  std::unordered_map<std::type_index, Info*> by_type;

  Info& Create(const char* name, std::type_index type) {
    auto info = std::make_unique<Info>();
    info->name = name;
    info->type = type;
    // Taken before the pointer moves into by_name; the move transfers ownership but leaves the
    // object where it is, so the caller can go on filling it.
    Info& ref = *info;
    by_type[type] = &ref;
    by_name[name] = std::move(info);
    return ref;
  }
  const Info* Find(std::type_index type) const {
    auto it = by_type.find(type);
    return it == by_type.end() ? nullptr : it->second;
  }
  const Info* Find(std::string_view name) const {
    auto it = by_name.find(name);
    return it == by_name.end() ? nullptr : it->second.get();
  }
  // Walking by_name gives the same order on each run, whatever order the static registrations in
  // different source files ran in.
  std::vector<const Info*> All() const {
    std::vector<const Info*> out;
    for (const auto& [name, info] : by_name) out.push_back(info.get());
    return out;
  }
};

struct RegistryStore {
  InfoTable<TypeInfo> types;
  InfoTable<RecordInfo> records;
};

RegistryStore& store() {
  // Built on first use, because RK_REGISTER calls in from static initializers of other source
  // files, which may run before this file's own.
  static RegistryStore s;
  return s;
}

// An int is accepted where a float is wanted, but a float is refused for an int. The value is only
// judged here, not converted.
bool Fits(ValueKind param, const Value& arg) {
  const ValueKind k = KindOf(arg);
  return k == param || (param == ValueKind::Float && k == ValueKind::Int);
}

// Lists the parameter kinds for error texts: an int and a float give "(int, float)", no parameters
// give "()".
template <class Op>
std::string Signature(const Op& op) {
  std::string s = "(";
  for (size_t i = 0; i < op.params.size(); ++i) {
    if (i) s += ", ";
    s += KindName(op.params[i]);
  }
  return s + ")";
}

// An object by name: the first active one, else the first inactive one; null without a running engine.
GameObject* ObjectNamed(std::string_view name) {
  if (!Engine::has_current()) return nullptr;
  GameObject* inactive = nullptr;
  for (GameObject* o : Engine::current().objects()) {
    if (o->name != name) continue;
    if (o->activeInHierarchy()) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

// Falls back to the implementation's own type name when the component type was never registered,
// so an error can still be worded.
std::string TypeNameOf(const std::type_info& type) {
  const TypeInfo* t = Registry::Find(std::type_index(type));
  return t ? t->name : type.name();
}

// Checks the count and kinds of `args` against `op`'s parameters. An object argument may be written as the
// object's name (a button's or a timeline's wiring, a scenario's quoted name): it is looked up here, and
// `args` then points into `named`, which holds the arguments with the objects in place of their names.
template <class Op>
bool CheckArguments(const std::string& type, std::string_view name, const Op& op,
                    std::span<const Value>& args, std::vector<Value>& named, MemberResult& r) {
  // Must come first: the loops below index op.params by argument position.
  if (args.size() != op.params.size()) {
    r.error = fmt::format("{}.{} takes {} argument(s) {}, got {}", type, name, op.params.size(),
                          Signature(op), args.size());
    return false;
  }
  for (size_t i = 0; i < args.size(); ++i) {
    // Only a string passed for an object parameter is taken as an object's name; a string for a
    // string parameter stays text.
    if (op.params[i] != ValueKind::Object || !std::holds_alternative<std::string>(args[i])) continue;
    const std::string& object_name = std::get<std::string>(args[i]);
    GameObject* object = ObjectNamed(object_name);
    if (!object) {
      r.error = fmt::format("{}.{} argument {}: no object named '{}'", type, name, i + 1, object_name);
      return false;
    }
    // The copy is made at the first name found, so calls without names copy nothing. For ("Door",
    // 2) with object and int parameters, named becomes the Door object and 2, while args still
    // views the original until the loop ends.
    if (named.empty()) named.assign(args.begin(), args.end());
    named[i] = ObjectValue{object};
  }
  // The vector belongs to the caller, which keeps it alive until invoke has returned; a local one
  // here would leave args dangling.
  if (!named.empty()) args = named;
  for (size_t i = 0; i < args.size(); ++i) {
    if (!Fits(op.params[i], args[i])) {
      r.error = fmt::format("{}.{} argument {} must be {}, got {} {}", type, name, i + 1,
                            KindName(op.params[i]), KindName(KindOf(args[i])), ToString(args[i]));
      return false;
    }
    // A parameter that takes no component has a null `is`, which skips the component test below.
    const ComponentParam& wanted = i < op.components.size() ? op.components[i] : ComponentParam{};
    GameObject* object = op.params[i] == ValueKind::Object ? std::get<ObjectValue>(args[i]).object : nullptr;
    // A null object passes even when a component is required, so the operation itself may receive
    // null.
    if (wanted.is && object && !FirstComponentOn(object, wanted.is)) {
      r.error = fmt::format("{}.{} argument {} must be an object with a {}, and '{}' has none", type, name,
                            i + 1, TypeNameOf(*wanted.type), object->name.str());
      return false;
    }
  }
  return true;
}

}  // namespace

GameObject* ObjectOfComponent(const Component* c) { return c ? &c->gameObject() : nullptr; }

// The `is` function stands in for a type test, so this works without knowing the wanted type; with
// several matches the earliest in the object's component list wins.
Component* FirstComponentOn(GameObject* object, bool (*is)(Component*)) {
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (is(c.get())) return c.get();
  return nullptr;
}

const char* KindName(ValueKind k) {
  switch (k) {
    case ValueKind::None:
      return "nothing";
    case ValueKind::Bool:
      return "bool";
    case ValueKind::Int:
      return "int";
    case ValueKind::Float:
      return "float";
    case ValueKind::String:
      return "string";
    case ValueKind::Vec3:
      return "vector";
    case ValueKind::Object:
      return "object";
  }
  return "?";
}

std::string ToString(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::None:
      return "nothing";
    case ValueKind::Bool:
      return std::get<bool>(v) ? "true" : "false";
    case ValueKind::Int:
      return std::to_string(std::get<int>(v));
    case ValueKind::Float:
      return fmt::format("{}", std::get<float>(v));
    case ValueKind::String:
      // The quotes set the text "5" apart from the int 5 in messages.
      return "\"" + std::get<std::string>(v) + "\"";
    case ValueKind::Vec3: {
      const auto& p = std::get<glm::vec3>(v);
      return fmt::format("({}, {}, {})", p.x, p.y, p.z);
    }
    case ValueKind::Object: {
      const GameObject* o = std::get<ObjectValue>(v).object;
      return o ? o->name.str() : "null";
    }
  }
  return "?";
}

// Own operations are searched before the base type's, so a derived type can register the same name
// and hide the base's. The base is looked up at call time, so it may be registered after the
// derived type; an unregistered base ends the search with null.
const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const auto& o : operations)
    if (o.name == op) return &o;
  if (base_type)
    if (const TypeInfo* b = Registry::Find(*base_type)) return b->FindOperation(op);
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  if (base_type)
    if (const TypeInfo* b = Registry::Find(*base_type)) return b->FindField(field);
  return nullptr;
}

const RecordFieldInfo* RecordInfo::FindField(std::string_view field) const {
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const RecordOperationInfo* RecordInfo::FindOperation(std::string_view op) const {
  for (const auto& o : operations)
    if (o.name == op) return &o;
  return nullptr;
}

RecordInfo& Registry::CreateRecord(const char* name, std::type_index type) {
  return store().records.Create(name, type);
}
const RecordInfo* Registry::FindRecord(std::type_index type) { return store().records.Find(type); }
const RecordInfo* Registry::FindRecord(std::string_view name) { return store().records.Find(name); }
std::vector<const RecordInfo*> Registry::AllRecords() { return store().records.All(); }

TypeInfo& Registry::Create(const char* name, std::type_index type) {
  return store().types.Create(name, type);
}
const TypeInfo* Registry::Find(std::string_view type_name) { return store().types.Find(type_name); }
const TypeInfo* Registry::Find(std::type_index type) { return store().types.Find(type); }

// Matches the exact type: a component whose own class is not registered is not found, even when
// its base class is.
const TypeInfo* Registry::Of(const Component& c) { return Find(std::type_index(typeid(c))); }

std::vector<const TypeInfo*> Registry::All() { return store().types.All(); }

MemberResult Registry::Call(Component* target, const TypeInfo& type, std::string_view name,
                            std::span<const Value> args) {
  MemberResult r;
  const OperationInfo* op = type.FindOperation(name);
  if (!op) {
    r.error = fmt::format("{} has no operation '{}'", type.name, name);
    return r;
  }
  // Non-static operations cast the target and call through it, so null has to stop here; static
  // ones ignore the target.
  if (!op->is_static && !target) {
    r.error = fmt::format("{}.{} needs an instance, and none is active", type.name, name);
    return r;
  }
  std::vector<Value> named;
  // On success args may now view `named`, so invoke must use args after this check, not before.
  if (!CheckArguments(type.name, name, *op, args, named, r)) return r;
  r.value = op->invoke(target, args);
  r.ok = true;
  return r;
}

// The record pointer must address an object of the type described by `type`, because invoke casts
// it straight back from void.
MemberResult Registry::CallRecord(void* record, const RecordInfo& type, std::string_view name,
                                  std::span<const Value> args) {
  MemberResult r;
  const RecordOperationInfo* op = type.FindOperation(name);
  if (!op) {
    r.error = fmt::format("{} has no operation '{}'", type.name, name);
    return r;
  }
  std::vector<Value> named;
  if (!CheckArguments(type.name, name, *op, args, named, r)) return r;
  r.value = op->invoke(record, args);
  r.ok = true;
  return r;
}

MemberResult Registry::Call(Component& target, std::string_view op, std::span<const Value> args) {
  const TypeInfo* type = Of(target);
  if (!type) {
    MemberResult r;
    r.error = fmt::format("{} is not a registered type (operation '{}')", typeid(target).name(), op);
    return r;
  }
  return Call(&target, *type, op, args);
}

MemberResult Registry::Get(const Component* target, const TypeInfo& type, std::string_view name) {
  MemberResult r;
  const FieldInfo* f = type.FindField(name);
  if (!f) {
    r.error = fmt::format("{} has no field '{}'", type.name, name);
    return r;
  }
  if (!f->is_static && !target) {
    r.error = fmt::format("{}.{} needs an instance, and none is active", type.name, name);
    return r;
  }
  // A member that is a single record reads as nothing with ok still true; its contents are reached
  // through the field's record link.
  r.value = f->get(target);
  r.ok = true;
  return r;
}

MemberResult Registry::Set(Component* target, const TypeInfo& type, std::string_view name, const Value& v) {
  MemberResult r;
  const FieldInfo* f = type.FindField(name);
  if (!f) {
    r.error = fmt::format("{} has no field '{}'", type.name, name);
    return r;
  }
  // Tested before the target, so a read-only field gives this error even when no instance is
  // active.
  if (!f->writable) {
    r.error = fmt::format("{}.{} cannot be set by name", type.name, name);
    return r;
  }
  if (!f->is_static && !target) {
    r.error = fmt::format("{}.{} needs an instance, and none is active", type.name, name);
    return r;
  }
  // The setter returns false for a value that does not fit, and the error then names the field's
  // kind beside the kind and text of what was passed.
  if (!f->set(target, v)) {
    r.error = fmt::format("{}.{} is {}, got {} {}", type.name, name, KindName(f->kind), KindName(KindOf(v)),
                          ToString(v));
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace rk
