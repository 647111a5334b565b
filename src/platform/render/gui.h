#pragma once
// The immediate-mode overlay for OnGUI: calls made inside a component's OnGUI draw at once, over the UI,
// in screen pixels with the origin at the top-left corner. Outside a drawing frame (headless runs, tests)
// the calls do nothing but count.
#include <cstdint>
#include <string_view>

#include "platform/ui/rgba.h"

namespace rk {

struct GuiRect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;  // pixels, origin top-left
};

// What draws the overlay (the desktop's UI painter).
class GuiSink {
 public:
  virtual ~GuiSink() = default;
  virtual void DrawTexture(const GuiRect& rect, std::string_view sprite, const Rgba& tint) = 0;
};

struct GUI {
  // A rectangle of one colour, or a sprite by name tinted by the colour (shapes as the UI's images).
  static void DrawTexture(const GuiRect& rect, const Rgba& color);
  static void DrawTexture(const GuiRect& rect, std::string_view sprite, const Rgba& tint = Rgba::White());

  static void SetSink(GuiSink* sink);
  // DrawTexture calls since the start (drawn or not).
  static uint64_t drawCalls();
};

}  // namespace rk
