#include "app/state_dump.h"

#include <nlohmann/json.hpp>

#include "app/utf8_text.h"
#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

nlohmann::json ToJson(const Value& v) {
  switch (KindOf(v)) {
    case ValueKind::None:
      return nullptr;
    case ValueKind::Bool:
      return std::get<bool>(v);
    case ValueKind::Int:
      return std::get<int>(v);
    case ValueKind::Float:
      return std::get<float>(v);
    case ValueKind::String:
      return std::get<std::string>(v);
    case ValueKind::Vec3: {
      const auto& p = std::get<glm::vec3>(v);
      return nlohmann::json::array({p.x, p.y, p.z});
    }
    case ValueKind::Object: {
      const GameObject* o = std::get<ObjectValue>(v).object;
      return o ? nlohmann::json(o->name) : nlohmann::json(nullptr);
    }
  }
  return nullptr;
}

std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

template <class Owner, class Info>
nlohmann::json MemberJson(const Info& f, Owner* owner);

// A record as an object of its fields; one whose fields are not registered shows as null.
nlohmann::json RecordJson(std::type_index type, void* record) {
  const RecordInfo* info = Registry::FindRecord(type);
  if (!info || !record) return nullptr;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& f : info->fields) out[f.name] = MemberJson(f, record);
  return out;
}

// A value as itself, a record as an object, a list of records as an array of objects (its size when the
// records' fields are not registered).
template <class Owner, class Info>
nlohmann::json MemberJson(const Info& f, Owner* owner) {
  if (!f.record) return ToJson(f.get(owner));
  if (!f.record->list) return RecordJson(f.record->type, f.record->at(owner, 0));
  if (!Registry::FindRecord(f.record->type)) return ToJson(f.get(owner));
  nlohmann::json list = nlohmann::json::array();
  for (size_t i = 0; void* entry = f.record->at(owner, i); ++i)
    list.push_back(RecordJson(f.record->type, entry));
  return list;
}

// The dump only reads: the component is not changed through the record links.
void AddFields(nlohmann::json& out, const TypeInfo& type, const Component* c) {
  if (type.base_type)
    if (const TypeInfo* base = Registry::Find(*type.base_type)) AddFields(out, *base, c);
  for (const auto& f : type.fields) out[f.name] = MemberJson(f, const_cast<Component*>(c));
}

}  // namespace

std::string DumpState(Engine& engine, const ProgressStore& store) {
  nlohmann::json j;
  j["scene"] = {{"index", SceneManager::ActiveSceneIndex()}, {"name", SceneManager::ActiveSceneName()}};
  nlohmann::json s = nlohmann::json::object();
  for (const auto& e : store.Entries()) {
    // Keys and strings come from the store file as bytes; bytes that are not UTF-8 are shown as "\xNN".
    const std::string key = MarkInvalidUtf8(e.key);
    switch (e.type) {
      case ProgressStore::Type::Int:
        s[key] = e.i;
        break;
      case ProgressStore::Type::Float:
        s[key] = e.f;
        break;
      case ProgressStore::Type::String:
        s[key] = MarkInvalidUtf8(e.s);
        break;
    }
  }
  j["store"] = s;
  nlohmann::json events = nlohmann::json::array();
  for (const auto& ev : Analytics::Events()) events.push_back({{"time", ev.time}, {"event", ev.name}});
  j["events"] = events;
  nlohmann::json objects = nlohmann::json::array();
  for (GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    nlohmann::json jo;
    jo["path"] = PathOf(*o);
    jo["tag"] = o->tag;
    nlohmann::json comps = nlohmann::json::object();
    for (const auto& c : o->components()) {
      const TypeInfo* t = Registry::Of(*c);
      if (!t) continue;
      nlohmann::json fields = nlohmann::json::object();
      AddFields(fields, *t, c.get());
      comps[t->name] = fields;
    }
    jo["components"] = comps;
    objects.push_back(jo);
  }
  j["objects"] = objects;
  // Names and texts set from outside may hold bytes that are not UTF-8 as well: they show as U+FFFD.
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace rk
