/*
 * Keeps one process-wide list of templates in the order they were added, each with its owner's
 * address, which is only compared. Lookup runs from the newest entry back, so removing an owner
 * can bring an older template of the same name into view again.
 */
#include "platform/core/template_catalog.h"

#include <algorithm>

namespace rk {

std::vector<TemplateCatalog::Entry>& TemplateCatalog::entries() {
  static std::vector<Entry> list;
  return list;
}

void TemplateCatalog::Add(const void* owner, ObjectTemplate tmpl) {
  entries().push_back(Entry{owner, std::move(tmpl)});
}

void TemplateCatalog::RemoveOwner(const void* owner) {
  auto& list = entries();
  list.erase(std::remove_if(list.begin(), list.end(), [owner](const Entry& e) { return e.owner == owner; }),
             list.end());
}

// Use the result before the next Add or RemoveOwner, as both can move the entries.
const ObjectTemplate* TemplateCatalog::Find(std::string_view name) {
  const auto& list = entries();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->tmpl.name == name) return &it->tmpl;
  return nullptr;
}

std::vector<std::string_view> TemplateCatalog::Names() {
  std::vector<std::string_view> names;
  for (const Entry& e : entries())
    if (std::find(names.begin(), names.end(), e.tmpl.name) == names.end()) names.push_back(e.tmpl.name);
  return names;
}

}  // namespace rk
