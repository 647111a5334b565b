/*
 * Resolves dotted paths against the registry and the live scene, so that fields can be read and
 * written and operations found by name. Head turns the first part into a type or an object, and
 * Step then moves a Cursor on by one part at a time, Walk stopping at the first failure. Reads
 * walk the whole path. Writes stop one part short, or two for a single axis, because a value on
 * the cursor is a copy and the last name has to be set through its owner. Failures travel as
 * message text in the cursor and come out in the result's error, without exceptions of this code's
 * own.
 */
#include "app/field_path.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <typeindex>

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rk {
namespace {

// Climbs from the component's own type through its registered bases until it meets `wanted`. Types
// are compared by address, which relies on the registry holding one TypeInfo for each type. A base
// that is not registered ends the climb, so types above it do not match.
bool IsOfType(const Component& c, const TypeInfo& wanted) {
  for (const TypeInfo* t = Registry::Of(c); t;) {
    if (t == &wanted) return true;
    t = t->base_type ? Registry::Find(*t->base_type) : nullptr;
  }
  return false;
}

// A path part split into its name and list indices: "candidates[2]" -> "candidates", {2}.
struct Part {
  // A view into the text given to Split, so a Part must not outlive that string.
  std::string_view name;
  std::vector<size_t> indices;
};

// For "candidates[2]" the bracket is at 10, so the name is the first 10 characters and the rest is
// "[2]"; the digits between the brackets give 2 and the rest becomes empty, ending the loop.
// Without a bracket, npos makes the name the whole text and the list of indices stays empty.
// "a[1][2]" gives {1, 2}, which ReadMember later refuses.
Part Split(std::string_view text) {
  Part part;
  const size_t bracket = text.find('[');
  part.name = text.substr(0, bracket);
  std::string_view rest = bracket == std::string_view::npos ? std::string_view() : text.substr(bracket);
  while (rest.size() >= 3 && rest.front() == '[') {
    const size_t close = rest.find(']');
    if (close == std::string_view::npos) break;
    size_t index = 0;
    std::from_chars(rest.data() + 1, rest.data() + close, index);
    part.indices.push_back(index);
    rest.remove_prefix(close + 1);
  }
  return part;
}

// Where a walk along a path stands: a type not yet bound to an instance, an object, a component, or a value.
struct Cursor {
  const TypeInfo* type = nullptr;  // the head was this type; no part read yet
  GameObject* object = nullptr;
  Component* component = nullptr;
  void* record = nullptr;  // an entry of a list of records, or a record held in a field
  // The record pointer is untyped, so this is what finds its RecordInfo; typeid(void) stands for
  // no record.
  std::type_index record_type{typeid(void)};
  std::optional<Value> value;
  std::string where;  // the path so far, for messages
  std::string error;  // set when the walk failed

  bool failed() const { return !error.empty(); }
};

// The message must not be empty, since failed() tells a failure only by its text.
Cursor Failed(std::string error) {
  Cursor c;
  c.error = std::move(error);
  return c;
}

// An object by name: the first active one, else the first inactive one.
GameObject* FindObjectNamed(Engine& engine, std::string_view name) {
  GameObject* inactive = nullptr;
  for (GameObject* o : engine.objects()) {
    if (o->name != name) continue;
    if (o->activeInHierarchy()) return o;
    if (!inactive) inactive = o;
  }
  return inactive;
}

// A type name wins over an object of the same name here. ResolveObjectArgument reverses that for a
// path of one part, where an object is what is wanted.
Cursor Head(Engine& engine, const std::string& text) {
  const Part part = Split(text);
  if (!part.indices.empty()) return Failed("'" + text + "': only fields can be indexed");
  Cursor c;
  c.where = text;
  if (const TypeInfo* type = Registry::Find(part.name)) {
    c.type = type;
    return c;
  }
  if (GameObject* object = FindObjectNamed(engine, part.name)) {
    c.object = object;
    return c;
  }
  return Failed("no type or object named '" + text + "'");
}

Cursor AtValue(Value value, std::string where) {
  Cursor c;
  c.value = std::move(value);
  c.where = std::move(where);
  return c;
}

Cursor AtRecord(void* record, std::type_index type, std::string where) {
  Cursor c;
  c.record = record;
  c.record_type = type;
  c.where = std::move(where);
  return c;
}

std::string FieldNames(const RecordInfo& info) {
  std::string names;
  for (const auto& f : info.fields) names += (names.empty() ? "" : ", ") + f.name;
  return names.empty() ? "none" : names;
}

// A member's value, a record it holds, or one element of it when the part is indexed. `owner_name` names
// the member's owner in messages ("DailyReward", "_StoreElementCatagories").
template <class Owner, class Info>
Cursor ReadMember(Owner* owner, const Info& field, const std::string& owner_name, const Part& part,
                  const std::string& where) {
  // Read before the index is looked at because the error at the end also uses it: for a list field
  // whose plain value is an int, that int is reported as the element count.
  const Value value = field.get(owner);
  if (part.indices.empty()) {
    // A single record is handed on by address, not as a value, so that the next part can read or
    // set its fields in place. A list of records named without an index gives its plain value
    // instead.
    if (field.record && !field.record->list)
      return AtRecord(field.record->at(owner, 0), field.record->type, where);
    return AtValue(value, where);
  }
  if (!field.element && !(field.record && field.record->list))
    return Failed(where + ": " + owner_name + "." + field.name + " is not a list");
  if (part.indices.size() > 1) return Failed(where + ": lists of lists cannot be indexed");
  const size_t index = part.indices[0];
  // Both kinds of access report an index past the end by giving nothing, a null entry or an empty
  // optional, and control then falls to the error below. Index 5 on a list whose value is 3
  // reports "index 5 is past the end" with "(3 elements)".
  if (field.record && field.record->list) {
    if (void* entry = field.record->at(owner, index)) return AtRecord(entry, field.record->type, where);
  } else if (std::optional<Value> element = field.element(owner, index)) {
    return AtValue(*std::move(element), where);
  }
  const int size = std::holds_alternative<int>(value) ? std::get<int>(value) : 0;
  return Failed(where + ": index " + std::to_string(index) + " is past the end of " + owner_name + "." +
                field.name + " (" + std::to_string(size) + " elements)");
}

// The value of a component's field, then its list elements or records.
Cursor ReadField(Component* target, const TypeInfo& type, const FieldInfo& field, const Part& part,
                 const std::string& where) {
  // Asked first so that a refusal by the registry becomes the walk's error. The value it returns
  // is not used: ReadMember reads the member itself, since it may need an element or a record's
  // address.
  MemberResult m = Registry::Get(target, type, field.name);
  if (!m.ok) return Failed(m.error);
  return ReadMember(target, field, type.name, part, where);
}

// A field of the record the walk stands on.
Cursor StepRecord(const Cursor& at, const Part& part, const std::string& where) {
  const RecordInfo* info = Registry::FindRecord(at.record_type);
  if (!info) return Failed(at.where + " is a record whose fields are not registered");
  const RecordFieldInfo* field = info->FindField(part.name);
  if (!field) {
    return Failed(where + ": " + info->name + " has no field '" + std::string(part.name) +
                  "' (its fields: " + FieldNames(*info) + ")");
  }
  return ReadMember(at.record, *field, info->name, part, where);
}

// These names are matched before component types and fields in StepObject, so a component field
// called `name` or `tag` is reached by naming its component first. An empty result means the name
// is none of these, not that the value is missing.
std::optional<Value> ObjectOwnValue(const GameObject& o, std::string_view name) {
  const Transform& t = o.transform();
  if (name == "active") return Value(o.activeInHierarchy());
  if (name == "activeSelf") return Value(o.activeSelf());
  if (name == "name") return Value(o.name);
  if (name == "tag") return Value(o.tag);
  if (name == "position") return Value(t.position());
  if (name == "localPosition") return Value(t.localPosition());
  if (name == "rotation") return Value(t.eulerAngles());
  if (name == "localRotation") return Value(t.localEulerAngles());
  return std::nullopt;
}

// A component of the object or of its descendants with a field of that name, nearest first.
Component* FindFieldHolder(const GameObject& o, std::string_view field, bool descend) {
  for (const auto& c : o.components()) {
    const TypeInfo* t = Registry::Of(*c);
    if (t && t->FindField(field)) return c.get();
  }
  if (!descend) return nullptr;
  for (const Transform* child : o.transform().children())
    if (Component* c = FindFieldHolder(child->gameObject(), field, true)) return c;
  return nullptr;
}

// Tries the object's own values, then a component type, then a field on a component. Once the part
// names a registered type, the step ends there: an object without such a component is an error,
// and no field of that name is looked for. An indexed part skips the own values, as none of them
// is a list.
Cursor StepObject(GameObject* object, const Part& part, const std::string& where) {
  if (part.indices.empty())
    if (std::optional<Value> own = ObjectOwnValue(*object, part.name)) return AtValue(*std::move(own), where);
  if (const TypeInfo* type = Registry::Find(part.name)) {
    for (const auto& c : object->components()) {
      if (!IsOfType(*c, *type)) continue;
      if (!part.indices.empty()) return Failed(where + ": a component cannot be indexed");
      Cursor cursor;
      cursor.component = c.get();
      cursor.where = where;
      return cursor;
    }
    return Failed(where + ": '" + object->name + "' has no " + std::string(part.name));
  }
  // `text` is the label's own Text or, on a button, its first child's.
  Component* holder = FindFieldHolder(*object, part.name, part.name == "text");
  // FindFieldHolder returns only components whose type is registered and has the field, which is
  // why the two lookups after this check are dereferenced without a test.
  if (!holder) {
    return Failed(where + ": '" + object->name + "' has no component with a field '" +
                  std::string(part.name) + "'");
  }
  const TypeInfo* type = Registry::Of(*holder);
  return ReadField(holder, *type, *type->FindField(part.name), part, where);
}

// Must not be called with a failed cursor: when no other state is set, the value is dereferenced
// unchecked. Walk keeps this by testing failed() before each step.
Cursor Step(Engine& engine, const Cursor& at, const std::string& text) {
  const Part part = Split(text);
  const std::string where = at.where + "." + text;
  if (at.type) {
    const FieldInfo* field = at.type->FindField(part.name);
    // Statics are read before an instance is looked for, so they work with no such component in
    // the scene.
    if (field && field->is_static) return ReadField(nullptr, *at.type, *field, part, where);
    Component* instance = FindActiveInstance(engine, at.type->name);
    if (!instance) return Failed("no active " + at.type->name + " in the loaded scenes");
    // The same part is taken again with the instance in place of the type. This recurses once at
    // most, because the new cursor has no type. For `Type.position.x`, `position` is no field of
    // the component, so it goes to the object and gives a vector, and the next step takes its x.
    Cursor bound;
    bound.component = instance;
    bound.where = at.where;
    return Step(engine, bound, text);
  }
  if (at.component) {
    const TypeInfo* type = Registry::Of(*at.component);
    // The component's own fields come before the object's values and the fields of its sibling
    // components, so a field called `position` on the component hides the object's position.
    if (const FieldInfo* field = type ? type->FindField(part.name) : nullptr)
      return ReadField(at.component, *type, *field, part, where);
    return StepObject(&at.component->gameObject(), part, where);
  }
  if (at.object) return StepObject(at.object, part, where);
  if (at.record) return StepRecord(at, part, where);
  const Value& v = *at.value;
  if (const auto* vec = std::get_if<glm::vec3>(&v)) {
    // The letters are consecutive, so 'y' - 'x' is 1, the vector's second element. The length
    // check comes with the search because "xy" also starts with one of the letters.
    if (part.indices.empty() && part.name.size() == 1 && part.name.find_first_of("xyz") == 0)
      return AtValue((*vec)[part.name[0] - 'x'], where);
    return Failed(at.where + " is a vector: it has .x, .y and .z, not '" + text + "'");
  }
  if (const auto* ref = std::get_if<ObjectValue>(&v)) {
    // A reference field may hold null. It can be read as a value, but no further part can follow
    // it.
    if (!ref->object) return Failed(at.where + " is empty, so it has no '" + text + "'");
    return StepObject(ref->object, part, where);
  }
  return Failed(at.where + " is " + KindName(KindOf(v)) + ", not an object, so it has no '" + text + "'");
}

// Takes the first `count` parts, so a writer can stop at the owner of what it sets while `path`
// stays whole. With a count of 1 only Head runs, and the cursor may still be an unbound type.
Cursor Walk(Engine& engine, const std::vector<std::string>& path, size_t count) {
  if (path.empty() || count == 0) return Failed("an empty path");
  Cursor at = Head(engine, path[0]);
  for (size_t i = 1; i < count && !at.failed(); ++i) at = Step(engine, at, path[i]);
  return at;
}

// The object a cursor stands on or names, or null.
GameObject* ObjectOf(Engine& engine, const Cursor& at) {
  if (at.object) return at.object;
  if (at.component) return &at.component->gameObject();
  if (at.type) {
    Component* c = FindActiveInstance(engine, at.type->name);
    return c ? &c->gameObject() : nullptr;
  }
  if (at.value)
    if (const auto* ref = std::get_if<ObjectValue>(&*at.value)) return ref->object;
  return nullptr;
}

FieldRead Error(std::string message) { return {false, std::move(message), {}}; }

// `....position.x VALUE` and the like: one axis of an object's position or rotation.
std::optional<FieldRead> WriteAxis(Engine& engine, const std::vector<std::string>& path, const Value& value) {
  if (path.size() < 3) return std::nullopt;
  const std::string& axis = path.back();
  const std::string& what = path[path.size() - 2];
  if (axis.size() != 1 || axis.find_first_of("xyz") != 0) return std::nullopt;
  if (what != "position" && what != "localPosition" && what != "rotation" && what != "localRotation")
    return std::nullopt;
  // Stops before both `position` and the axis to reach the object itself, because walking on to
  // `position` would give only a copy of the vector.
  Cursor at = Walk(engine, path, path.size() - 2);
  if (at.failed()) return Error(at.error);
  GameObject* object = ObjectOf(engine, at);
  if (!object) return Error(at.where + " is no object, so it has no " + what);
  float number = 0.0f;
  if (const auto* f = std::get_if<float>(&value))
    number = *f;
  else if (const auto* i = std::get_if<int>(&value))
    number = static_cast<float>(*i);
  else
    return Error(at.where + "." + what + "." + axis + " takes a number, got " + KindName(KindOf(value)));
  Transform& t = object->transform();
  // One axis is set by reading all three, replacing one and writing all three back in the same
  // space. With a position of (1, 2, 3), `position.y 5` writes (1, 5, 3).
  glm::vec3 v = what == "position"        ? t.position()
                : what == "localPosition" ? t.localPosition()
                : what == "rotation"      ? t.eulerAngles()
                                          : t.localEulerAngles();
  v[axis[0] - 'x'] = number;
  if (what == "position")
    t.setPosition(v);
  else if (what == "localPosition")
    t.setLocalPosition(v);
  else if (what == "rotation")
    t.setEulerAngles(v);
  else
    t.setLocalEulerAngles(v);
  return FieldRead{true, {}, value};
}

// `target` is null for a static field. On success the result carries the value that was passed in,
// not one read back from the field.
FieldRead SetOn(Component* target, const TypeInfo& type, const std::string& field, const Value& value) {
  MemberResult m = Registry::Set(target, type, field, value);
  if (!m.ok) return Error(m.error);
  return {true, {}, value};
}

// Writes a field of a record in place.
FieldRead SetOnRecord(const Cursor& at, const std::string& name, const Value& value) {
  const RecordInfo* info = Registry::FindRecord(at.record_type);
  if (!info) return Error(at.where + " is a record whose fields are not registered");
  const RecordFieldInfo* field = info->FindField(name);
  if (!field) {
    return Error(at.where + ": " + info->name + " has no field '" + name +
                 "' (its fields: " + FieldNames(*info) + ")");
  }
  // Tested before set so that a field closed to writing gets its own message; a false from set is
  // then reported as a value of the wrong kind.
  if (!field->writable) return Error(at.where + "." + name + " cannot be set by name");
  if (!field->set(at.record, value)) {
    return Error(at.where + "." + name + " is " + KindName(field->kind) + ", got " + KindName(KindOf(value)) +
                 " " + ToString(value));
  }
  return {true, {}, value};
}

}  // namespace

// Goes through the scene twice so that an enabled component wins over a disabled one that comes
// earlier. Components on inactive objects are passed over both times, and an unregistered type
// name gives null, the same as no instance.
Component* FindActiveInstance(Engine& engine, const std::string& type_name) {
  const TypeInfo* type = Registry::Find(type_name);
  if (!type) return nullptr;
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (c->isActiveAndEnabled() && IsOfType(*c, *type)) return c.get();
  }
  // An instance on an active object that is disabled still holds its fields.
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components())
      if (IsOfType(*c, *type)) return c.get();
  }
  return nullptr;
}

FieldRead ReadFieldPath(Engine& engine, const std::vector<std::string>& path) {
  if (path.size() < 2) return Error("a path needs at least two parts, like Type.field or NAME.active");
  Cursor at = Walk(engine, path, path.size());
  if (at.failed()) return Error(at.error);
  // An empty object reference is a successful read too: the result is ok and holds a null
  // ObjectValue.
  if (at.value) return {true, {}, *at.value};
  if (at.record) {
    const RecordInfo* info = Registry::FindRecord(at.record_type);
    if (!info) return Error(at.where + " is a record whose fields are not registered");
    return Error(at.where + " is a " + info->name + " record: name one of its fields (" + FieldNames(*info) +
                 ")");
  }
  // After at least one step the cursor holds a value, a record or a component, so a component is
  // what remains here. It is answered with its object, as a Value refers to objects.
  return {true, {}, ObjectValue{ObjectOf(engine, at)}};
}

FieldRead ResolveObjectArgument(Engine& engine, const std::vector<std::string>& path) {
  if (path.empty()) return Error("an empty path");
  if (path.size() == 1) {
    // The object is looked for first, so an inactive object named like a type is chosen over that
    // type's active instance.
    if (GameObject* object = FindObjectNamed(engine, path[0])) return {true, {}, ObjectValue{object}};
    if (Registry::Find(path[0])) {
      Component* instance = FindActiveInstance(engine, path[0]);
      if (!instance) return Error("no active " + path[0] + " in the loaded scenes");
      return {true, {}, ObjectValue{&instance->gameObject()}};
    }
    return Error("no object or type named '" + path[0] + "'");
  }
  Cursor at = Walk(engine, path, path.size());
  if (at.failed()) return Error(at.error);
  // Sorts out values of other kinds first, so that a null object below can be reported as an empty
  // reference.
  if (at.value && !std::holds_alternative<ObjectValue>(*at.value))
    return Error(at.where + " is " + KindName(KindOf(*at.value)) + ", not an object");
  GameObject* object = ObjectOf(engine, at);
  if (!object) return Error(at.where + (at.record ? " is a record, not an object" : " is empty"));
  return {true, {}, ObjectValue{object}};
}

FieldRead WriteFieldPath(Engine& engine, const std::vector<std::string>& path, const Value& value) {
  if (path.size() < 2) return Error("set needs a path with at least two parts, like Type.field");
  // Only the last part is refused: `Type.list[2].field` passes, since the index is then read on
  // the way to a record or object that is set in place.
  if (path.back().find('[') != std::string::npos) return Error("list elements cannot be set");
  if (std::optional<FieldRead> axis = WriteAxis(engine, path, value)) return *axis;
  Cursor at = Walk(engine, path, path.size() - 1);
  if (at.failed()) return Error(at.error);
  const std::string& name = path.back();
  if (at.record) return SetOnRecord(at, name, value);
  if (at.type) {
    // A static is set with no instance. For the rest, the missing field is reported before the
    // missing instance, so a misspelt name is named as such even when nothing of the type is
    // active.
    const FieldInfo* field = at.type->FindField(name);
    if (field && field->is_static) return SetOn(nullptr, *at.type, name, value);
    Component* instance = FindActiveInstance(engine, at.type->name);
    if (!field) return Error(at.type->name + " has no field '" + name + "'");
    if (!instance) return Error("no active " + at.type->name + " in the loaded scenes");
    return SetOn(instance, *at.type, name, value);
  }
  if (at.component) {
    const TypeInfo* type = Registry::Of(*at.component);
    // When the component lacks the field, the write goes on to its object below, for `active` and
    // then for the other components' fields.
    if (type && type->FindField(name)) return SetOn(at.component, *type, name, value);
  }
  GameObject* object = ObjectOf(engine, at);
  if (!object) return Error(at.where + " is no object, so it has no '" + name + "'");
  // Comes before the component search, so on a path that ends at an object `active` means the
  // object's own switch even if a component has a field of that name.
  if (name == "active") {
    const bool* active = std::get_if<bool>(&value);
    if (!active) return Error(at.where + ".active takes true or false");
    object->SetActive(*active);
    return {true, {}, value};
  }
  // The first component with the field takes the write, in component order. Children are not
  // searched.
  for (const auto& c : object->components()) {
    const TypeInfo* type = Registry::Of(*c);
    if (type && type->FindField(name)) return SetOn(c.get(), *type, name, value);
  }
  return Error(at.where + ": '" + object->name + "' has no component with a field '" + name + "'");
}

// A non-empty error is the sign that nothing can be called; `type` or `record` may already be
// filled in by then, so callers must test the error first. Only a target of one part can still be
// an unbound type here, since any further step binds it to an instance.
CallTarget ResolveCallTarget(Engine& engine, const std::vector<std::string>& target,
                             const std::string& operation) {
  CallTarget out;
  Cursor at = Walk(engine, target, target.size());
  if (at.failed()) {
    out.error = at.error;
    return out;
  }
  if (at.type) {
    const OperationInfo* op = at.type->FindOperation(operation);
    if (!op) {
      out.error = at.type->name + " has no operation '" + operation + "'";
      return out;
    }
    out.type = at.type;
    // A static operation leaves `component` null with no error, so null alone does not mean
    // failure.
    if (!op->is_static) {
      out.component = FindActiveInstance(engine, at.type->name);
      if (!out.component)
        out.error = at.type->name + "." + operation + " needs an instance, and none is active";
    }
    return out;
  }
  if (at.record) {
    out.record = at.record;
    out.record_type = Registry::FindRecord(at.record_type);
    if (!out.record_type)
      out.error = at.where + " is a record whose fields are not registered";
    else if (!out.record_type->FindOperation(operation))
      out.error = at.where + ": " + out.record_type->name + " has no operation '" + operation + "'";
    return out;
  }
  // A path that names a component asks that component only; its siblings are tried just when the
  // path ends at the object or a reference to one.
  if (at.component) {
    out.component = at.component;
    out.type = Registry::Of(*at.component);
    if (!out.type || !out.type->FindOperation(operation))
      out.error = at.where + " has no operation '" + operation + "'";
    return out;
  }
  GameObject* object = ObjectOf(engine, at);
  if (!object) {
    out.error = at.where + " is no object, so it has no operation '" + operation + "'";
    return out;
  }
  for (const auto& c : object->components()) {
    const TypeInfo* type = Registry::Of(*c);
    if (type && type->FindOperation(operation)) {
      out.component = c.get();
      out.type = type;
      return out;
    }
  }
  out.error = "no component on '" + object->name + "' has an operation '" + operation + "'";
  return out;
}

}  // namespace rk
