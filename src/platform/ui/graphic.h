#pragma once
// What the UI draws and what the pointer can hit: the base of Image and Text. While enabled on an active
// object a graphic is on the list the UI system hit-tests and the renderer draws.
#include <cstdint>
#include <span>

#include "platform/core/component.h"
#include "platform/ui/rgba.h"
#include "platform/ui/ui_rect.h"

namespace rk {

class Graphic : public Component {
 public:
  ~Graphic() override;

  Rgba color = Rgba::White();
  // Whether the pointer stops here (and reaches the controls above it in the hierarchy).
  bool raycastTarget = true;

  // The rect in canvas reference units.
  UiRect CanvasRect() const;
  // The colour as drawn: alpha multiplied by the panel fades above (canvas_group.h).
  Rgba DrawColor() const;

  // Subclasses that override these call them.
  void OnEnable() override;
  void OnDisable() override;

  // Every graphic that is enabled on an active object, in no particular order.
  static std::span<Graphic* const> active();

 private:
  int32_t active_slot_ = -1;
};

}  // namespace rk
