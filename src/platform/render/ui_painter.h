#pragma once
// Draws the game's UI with Dear ImGui draw lists (the background list, under any ImGui window): every
// drawable graphic bottom first at its rect scaled from the 1280 x 720 reference, then the OnGUI overlays.
// Images are colour fills, procedural sprites (ui_shapes.h) with their fill amount, or icons ("icon:NAME",
// ui_icons.h) from the icon glyphs of the UI font; texts use the UI font's size band nearest above their
// size, at their alignment; buttons tint their graphic when pressed or disabled, and a group's selected
// choice (Selectable::DisabledLook::Selected) gets a bright ring at full colour;
// sliders without graphics of their own get a track, fill and handle; panel fades multiply alpha.
// Call between ImGuiLayer::NewFrame and Render.
#include <string_view>
#include <vector>

#include "platform/render/gui.h"

struct ImFont;
struct ImDrawList;

namespace rk {

class Engine;
class Graphic;
class UISystem;

class UiPainter final : public GuiSink {
 public:
  // Before the 3D view: gathers what the UI draws this frame. True when an opaque UI backdrop (a plain
  // rectangle over the whole screen) hides everything under it; *rgb is then its colour, the host clears
  // the window with it instead of drawing the 3D view, and Paint starts above it.
  bool Prepare(UISystem* ui, float rgb[3]);
  // After Prepare. `font` is the UI font: each text and icon uses the atlas font of the same config name
  // whose size is nearest above its own (one font alone is drawn scaled); `pixels_to_imgui` converts screen
  // pixels (Screen::width) to ImGui's display units (they differ on high-DPI screens).
  void Paint(Engine& engine, UISystem* ui, ImFont* font, float pixels_to_imgui);

  void DrawTexture(const GuiRect& rect, std::string_view sprite, const Rgba& tint) override;

 private:
  void DrawGraphic(const Graphic& g, UISystem* ui);
  void DrawSliderDefaults(const Graphic& g);

  std::vector<Graphic*> draw_list_;
  size_t first_drawn_ = 0;  // graphics below an opaque backdrop are skipped
  ImDrawList* dl_ = nullptr;
  ImFont* font_ = nullptr;
  float scale_ = 1.0f;
};

}  // namespace rk
