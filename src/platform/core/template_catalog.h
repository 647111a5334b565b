#pragma once
// Object templates that tools may place by name (the scenario runner's `spawn`, the inspector). An owner
// (a pool, a scene builder) lists its templates and takes them back when it goes; the latest entry of a
// name wins.
#include <string_view>
#include <vector>

#include "platform/core/object_template.h"

namespace rk {

class TemplateCatalog {
 public:
  static void Add(const void* owner, ObjectTemplate tmpl);
  static void RemoveOwner(const void* owner);
  // The template of that name, or null.
  static const ObjectTemplate* Find(std::string_view name);
  static std::vector<std::string_view> Names();

 private:
  struct Entry {
    const void* owner;
    ObjectTemplate tmpl;
  };
  static std::vector<Entry>& entries();
};

}  // namespace rk
