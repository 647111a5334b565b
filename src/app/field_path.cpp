#include "app/field_path.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rk {
namespace {

bool IsOfType(const Component& c, const TypeInfo& wanted) {
  for (const TypeInfo* t = Registry::Of(c); t;) {
    if (t == &wanted) return true;
    t = t->base_type ? Registry::Find(*t->base_type) : nullptr;
  }
  return false;
}

FieldRead SubField(GameObject* object, const std::string& sub, const std::string& where) {
  FieldRead r;
  if (!object) {
    r.error = where + " is empty, so it has no '" + sub + "'";
    return r;
  }
  if (sub == "active") return {true, {}, object->activeInHierarchy()};
  if (sub == "activeSelf") return {true, {}, object->activeSelf()};
  if (sub == "name") return {true, {}, object->name};
  if (sub == "tag") return {true, {}, object->tag};
  for (const auto& c : object->components()) {
    const TypeInfo* t = Registry::Of(*c);
    if (!t || !t->FindField(sub)) continue;
    MemberResult m = Registry::Get(c.get(), *t, sub);
    if (m.ok) return {true, {}, m.value};
  }
  r.error = where + " ('" + object->name + "') has no component with a field '" + sub + "'";
  return r;
}

}  // namespace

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
  FieldRead r;
  if (path.size() < 2) {
    r.error = "a field path needs Type.field";
    return r;
  }
  const TypeInfo* type = Registry::Find(path[0]);
  if (!type) {
    r.error = "no type '" + path[0] + "'";
    return r;
  }
  const FieldInfo* field = type->FindField(path[1]);
  if (!field) {
    r.error = path[0] + " has no field '" + path[1] + "'";
    return r;
  }
  Component* target = field->is_static ? nullptr : FindActiveInstance(engine, path[0]);
  if (!field->is_static && !target) {
    r.error = "no active " + path[0] + " in the loaded scenes";
    return r;
  }
  MemberResult m = Registry::Get(target, *type, path[1]);
  if (!m.ok) return {false, m.error, {}};
  Value v = m.value;
  std::string where = path[0] + "." + path[1];
  for (size_t i = 2; i < path.size(); ++i) {
    const ObjectValue* ov = std::get_if<ObjectValue>(&v);
    if (!ov) {
      r.error = where + " is " + KindName(KindOf(v)) + ", not an object, so it has no '" + path[i] + "'";
      return r;
    }
    FieldRead sub = SubField(ov->object, path[i], where);
    if (!sub.ok) return sub;
    v = sub.value;
    where += "." + path[i];
  }
  return {true, {}, v};
}

FieldRead WriteFieldPath(Engine& engine, const std::vector<std::string>& path, const Value& value) {
  FieldRead r;
  if (path.size() != 2) {
    r.error = "set takes Type.field (no sub-fields)";
    return r;
  }
  const TypeInfo* type = Registry::Find(path[0]);
  if (!type) {
    r.error = "no type '" + path[0] + "'";
    return r;
  }
  const FieldInfo* field = type->FindField(path[1]);
  Component* target = (field && field->is_static) ? nullptr : FindActiveInstance(engine, path[0]);
  MemberResult m = Registry::Set(target, *type, path[1], value);
  if (!m.ok) return {false, m.error, {}};
  return {true, {}, value};
}

}  // namespace rk
