/*
 * Keeps the shared list of enabled graphics and works out each one's drawn colour and rect.
 * OnEnable and OnDisable maintain the list, and active_slot_ holds a graphic's index in it, or -1
 * when it is off the list.
 */
#include "platform/ui/graphic.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace rk {
namespace {

std::vector<Graphic*>& ActiveList() {
  static std::vector<Graphic*> list;
  return list;
}

}  // namespace

// Takes a graphic destroyed while still listed off the list, which would otherwise keep a dangling
// pointer; does nothing if it is already off.
Graphic::~Graphic() { Graphic::OnDisable(); }

UiRect Graphic::CanvasRect() const { return LayoutRect(gameObject()); }

Rgba Graphic::DrawColor() const {
  Rgba c = color;
  c.a = std::clamp(c.a, 0.0f, 1.0f) * GroupStateOf(gameObject()).alpha;
  return c;
}

void Graphic::OnEnable() {
  auto& list = ActiveList();
  if (active_slot_ >= 0) return;
  active_slot_ = static_cast<int32_t>(list.size());
  list.push_back(this);
}

void Graphic::OnDisable() {
  auto& list = ActiveList();
  if (active_slot_ < 0) return;
  // Swap with the last entry: O(1), and the list never holds a graphic that is off.
  const auto slot = static_cast<size_t>(active_slot_);
  list[slot] = list.back();
  list[slot]->active_slot_ = static_cast<int32_t>(slot);
  list.pop_back();
  // Must come last: when this graphic is itself the last entry, the swap above writes its slot
  // back.
  active_slot_ = -1;
}

std::span<Graphic* const> Graphic::active() { return ActiveList(); }

RK_REGISTER(Graphic) {
  r.field("color", &Graphic::color);
  r.field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace rk
