/*
 * Counts each DrawTexture call and passes it to the one installed sink, provided a sink is set and
 * the rectangle has positive width and height.
 */
#include "platform/render/gui.h"

namespace rk {
namespace {
GuiSink* g_sink = nullptr;
uint64_t g_calls = 0;
}  // namespace

void GUI::DrawTexture(const GuiRect& rect, const Rgba& color) {
  DrawTexture(rect, std::string_view{}, color);
}

void GUI::DrawTexture(const GuiRect& rect, std::string_view sprite, const Rgba& tint) {
  ++g_calls;
  if (g_sink && rect.width > 0.0f && rect.height > 0.0f) g_sink->DrawTexture(rect, sprite, tint);
}

void GUI::SetSink(GuiSink* sink) { g_sink = sink; }
uint64_t GUI::drawCalls() { return g_calls; }

}  // namespace rk
