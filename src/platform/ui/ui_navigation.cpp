/*
 * Keeps the enabled navigations in the order they were switched on, so that disabling the newest
 * hands the keys back to the one enabled before it.
 */
#include "platform/ui/ui_navigation.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace rk {
namespace {

std::vector<UINavigation*>& EnabledList() {
  static std::vector<UINavigation*> list;
  return list;
}

}  // namespace

// Destruction unlists the object too, so current() cannot return a destroyed one.
UINavigation::~UINavigation() { UINavigation::OnDisable(); }

void UINavigation::OnEnable() {
  auto& list = EnabledList();
  // A repeated enable keeps the old place, so one entry is all OnDisable must remove.
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void UINavigation::OnDisable() { std::erase(EnabledList(), this); }

std::string UINavigation::focusedName() const {
  const UISystem* ui = UISystem::current();
  const Selectable* focus = ui ? ui->focused() : nullptr;
  return focus ? focus->gameObject().name : std::string();
}

UINavigation* UINavigation::current() {
  const auto& list = EnabledList();
  return list.empty() ? nullptr : list.back();
}

RK_REGISTER(UINavigation) {
  r.op("Cancel", &UINavigation::Cancel);
  r.property("focused", [](const UINavigation& n) { return n.focusedName(); });
}

}  // namespace rk
