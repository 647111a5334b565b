/*
 * Turns UI graphics into ImGui draw commands in two steps per frame. Prepare collects the graphics
 * and searches from the top down for an opaque full-screen rectangle, leaving in first_drawn_ the
 * index where drawing starts. Paint draws from that same list, so the graphics must stay alive
 * between the two calls. It also sets dl_, font_ and scale_, which the drawing methods read;
 * DrawTexture is reached through the GUI sink while engine.DrawGUI runs.
 */
#include "platform/render/ui_painter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/ui_shapes.h"
#include "platform/render/ui_text_fit.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_icons.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace rk {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

ImU32 ToImColor(const Rgba& c) {
  // Clamped first because IM_COL32 packs the channels by shifting: a value above 255 would spill
  // into its neighbour. 0.5 becomes 128.
  const auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a));
}
Rgba Mul(const Rgba& a, const Rgba& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Plain triangles (no anti-aliased fringe), so adjacent wedges of a fan leave no seams.
void FillFanTriangles(ImDrawList* dl, std::span<const glm::vec2> pts, ImU32 col) {
  if (pts.size() < 3) return;
  const int tris = static_cast<int>(pts.size()) - 2;
  // The reservation must match the vertices written below: 12 points make 10 triangles, so 30
  // indices and 30 unshared vertices.
  dl->PrimReserve(tris * 3, tris * 3);
  // The font atlas's white texel gives a solid colour without changing the texture.
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    dl->PrimVtx({pts[0].x, pts[0].y}, uv, col);
    dl->PrimVtx({pts[i].x, pts[i].y}, uv, col);
    dl->PrimVtx({pts[i + 1].x, pts[i + 1].y}, uv, col);
  }
}

void FillEllipse(ImDrawList* dl, ImVec2 c, ImVec2 r, ImU32 col) {
  constexpr int kSegments = 40;
  // The last point stops short of the first, since the fill closes the outline itself. Separate
  // radii let a circle stretch with its rect.
  for (int i = 0; i < kSegments; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kSegments;
    dl->PathLineTo({c.x + std::cos(a) * r.x, c.y + std::sin(a) * r.y});
  }
  dl->PathFillConvex(col);
}

void DrawShape(ImDrawList* dl, SpriteShape shape, ImVec2 a, ImVec2 b, const Rgba& tint) {
  const ImU32 col = ToImColor(tint);
  const float w = b.x - a.x, h = b.y - a.y;
  const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  switch (shape) {
    case SpriteShape::Rect:
      dl->AddRectFilled(a, b, col);
      break;
    case SpriteShape::RoundedRect:
      // A quarter of the shorter side, at most 18: a side of 40 gives 10, one of 200 gives 18.
      dl->AddRectFilled(a, b, col, std::min(std::min(w, h) * 0.25f, 18.0f));
      break;
    case SpriteShape::Circle:
      FillEllipse(dl, c, {w * 0.5f, h * 0.5f}, col);
      break;
    case SpriteShape::Coin: {
      // Gold with a darker rim and a raised centre, whatever the tint multiplies in.
      FillEllipse(dl, c, {w * 0.5f, h * 0.5f}, ToImColor(Mul(tint, {0.80f, 0.55f, 0.05f, 1.0f})));
      // Each layer covers part of the one before, so the order matters: rim, disc at 80% of its
      // size, then a highlight up and to the left.
      FillEllipse(dl, c, {w * 0.40f, h * 0.40f}, ToImColor(Mul(tint, {1.0f, 0.82f, 0.15f, 1.0f})));
      FillEllipse(dl, {c.x - w * 0.1f, c.y - h * 0.1f}, {w * 0.12f, h * 0.12f},
                  ToImColor(Mul(tint, {1.0f, 0.95f, 0.6f, 1.0f})));
      break;
    }
    case SpriteShape::Star: {
      // The centre plus 11 outline points, the last repeating the first to close the fan. Even
      // steps lie on the outer radius and odd ones on the inner, starting at the top. A fan from
      // the centre copes with the concave outline, which a convex fill would not.
      std::array<glm::vec2, 12> pts{};
      pts[0] = {c.x, c.y};
      for (int i = 0; i <= 10; ++i) {
        const float ang = -kPi / 2 + kPi * static_cast<float>(i) / 5.0f;
        const float r = (i % 2 == 0) ? 0.5f : 0.2f;
        pts[static_cast<size_t>(i + 1)] = {c.x + std::cos(ang) * w * r, c.y + std::sin(ang) * h * r};
      }
      FillFanTriangles(dl, pts, col);
      break;
    }
    case SpriteShape::ArrowLeft:
    case SpriteShape::ArrowRight: {
      const float dir = shape == SpriteShape::ArrowRight ? 1.0f : -1.0f;
      // The head fills the half towards the tip and the tail the other half. For a right arrow 100
      // wide from x = 0, the tip is at 100, the base at 50 and the tail end at 0; a left arrow
      // mirrors this, hence the min and max below.
      const float tip = c.x + dir * w * 0.5f, base = c.x;
      dl->AddTriangleFilled({tip, c.y}, {base, a.y}, {base, b.y}, col);
      const float tail = c.x - dir * w * 0.5f;
      dl->AddRectFilled({std::min(tail, base), c.y - h * 0.18f}, {std::max(tail, base), c.y + h * 0.18f},
                        col);
      break;
    }
  }
}

// The size band of `base`'s family (atlas fonts of the same config name) nearest above `px`; the largest
// band when `px` is above them all. Drawing slightly scaled down keeps glyph edges sharp.
ImFont* BandFor(ImFont* base, float px) {
  if (!base || !base->ContainerAtlas || !base->ConfigData) return base;
  // The search starts at `base` and moves only to smaller bands, so `base` has to be the family's
  // largest. With bands 16, 32 and 64 and `base` at 64, a size of 30 picks 32 and a size of 90
  // stays at 64.
  ImFont* best = base;
  for (ImFont* f : base->ContainerAtlas->Fonts) {
    if (!f->ConfigData || std::strcmp(f->ConfigData->Name, base->ConfigData->Name) != 0) continue;
    // The 3% slack accepts a band slightly too small instead of jumping to the next: 19.4 still
    // serves a size of 20.
    if (f->FontSize >= px * 0.97f && f->FontSize < best->FontSize) best = f;
  }
  return best;
}

// An icon glyph centred in the rect at the rect's smaller side. False when the font lacks it.
bool DrawIcon(ImDrawList* dl, ImFont* base, char32_t codepoint, ImVec2 a, ImVec2 b, const Rgba& tint) {
  const float px = std::min(b.x - a.x, b.y - a.y);
  ImFont* font = BandFor(base, px);
  if (!font || px <= 1.0f) return false;
  // The lookup without fallback returns null for an absent glyph instead of a substitute, which
  // lets the caller draw a shape.
  const ImFontGlyph* g = font->FindGlyphNoFallback(static_cast<ImWchar>(codepoint));
  if (!g) return false;
  // Glyph boxes are in the band's own size: a band of 48 drawn at 36 scales them by 0.75.
  const float k = px / font->FontSize;
  const ImVec2 c{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
  // Centre the glyph's ink box, not its advance box.
  const ImVec2 p0{c.x - (g->X0 + g->X1) * 0.5f * k, c.y - (g->Y0 + g->Y1) * 0.5f * k};
  // The quad samples whatever texture is current, so the font's atlas is pushed around it.
  dl->PushTextureID(font->ContainerAtlas->TexID);
  dl->PrimReserve(6, 4);
  dl->PrimRectUV({p0.x + g->X0 * k, p0.y + g->Y0 * k}, {p0.x + g->X1 * k, p0.y + g->Y1 * k}, {g->U0, g->V0},
                 {g->U1, g->V1}, ToImColor(tint));
  dl->PopTextureID();
  return true;
}

void DrawImage(ImDrawList* dl, ImFont* font, const Image& img, ImVec2 a, ImVec2 b, const Rgba& tint) {
  const SpriteShape shape = SpriteShapeFor(img.sprite);
  // An icon (the coin keeps its drawn gold disc); a partial fill shows the shape beneath instead.
  if (const char32_t icon = IconForSprite(img.sprite);
      icon && shape != SpriteShape::Coin && (img.type != Image::Type::Filled || img.fillAmount() >= 1.0f) &&
      DrawIcon(dl, font, icon, a, b, tint))
    return;
  if (img.type != Image::Type::Filled || img.fillAmount() >= 1.0f) {
    DrawShape(dl, shape, a, b, tint);
    return;
  }
  // An empty fill draws nothing, not even an outline.
  if (img.fillAmount() <= 0.0f) return;
  if (img.fillMethod == Image::FillMethod::Horizontal || img.fillMethod == Image::FillMethod::Vertical) {
    glm::vec2 lo, hi;
    LinearFillRect({a.x, a.y}, {b.x, b.y}, img.fillMethod, img.fillOrigin, img.fillAmount(), &lo, &hi);
    // The whole shape is drawn and cut by the clip, so a star or arrow keeps its outline while it
    // fills. The clip is intersected with the one already in force.
    dl->PushClipRect({lo.x, lo.y}, {hi.x, hi.y}, true);
    DrawShape(dl, shape, a, b, tint);
    dl->PopClipRect();
    return;
  }
  // Radial fills draw only the fan: round sprites may follow their ellipse, other shapes follow
  // the rect's edge, and a coin takes one flat gold without its rim and highlight.
  const bool round = shape == SpriteShape::Circle || shape == SpriteShape::Coin;
  const FillFan fan = RadialFill({a.x, a.y}, {b.x, b.y}, img.fillMethod, img.fillOrigin, img.fillClockwise,
                                 img.fillAmount(), round);
  FillFanTriangles(
      dl, fan.span(),
      ToImColor(round && shape == SpriteShape::Coin ? Mul(tint, {1.0f, 0.82f, 0.15f, 1.0f}) : tint));
}

void DrawText(ImDrawList* dl, ImFont* base, const Text& t, ImVec2 a, ImVec2 b, float size, const Rgba& tint) {
  const float wrap = std::max(1.0f, b.x - a.x);
  // The words are measured with the band of the requested size. If that lowers the size, a smaller
  // band may fit better, so the font is chosen again afterwards.
  if (const ImFont* measured = BandFor(base, size))
    size = SizeKeepingWordsWhole(t.text, size, wrap, [measured](std::string_view word, float px) {
      return measured->CalcTextSizeA(px, FLT_MAX, 0.0f, word.data(), word.data() + word.size()).x;
    });
  ImFont* font = BandFor(base, size);
  if (t.text.empty() || !font || size <= 0.5f) return;
  const ImU32 col = ToImColor(tint);
  const float scale = size / font->FontSize;
  // Lay the lines out first (wrapped to the rect), then place the block by the alignment.
  struct Line {
    const char* begin;
    const char* end;
    float width;
  };
  // Text beyond 64 lines is not drawn.
  std::array<Line, 64> lines{};
  int count = 0;
  const char* s = t.text.data();
  const char* end = s + t.text.size();
  while (s < end && count < static_cast<int>(lines.size())) {
    // Wrapping looks no further than the next newline, so each pass yields one line.
    const char* nl = std::find(s, end, '\n');
    const char* cut = font->CalcWordWrapPositionA(scale, s, nl, wrap);
    // When not even one character fits, one byte is taken so that the loop advances. On an empty
    // line `nl` equals `s`, the line stays empty and the newline skip below moves on.
    if (cut == s) cut = std::min(nl, s + 1);
    const ImVec2 sz = font->CalcTextSizeA(size, FLT_MAX, 0.0f, s, cut);
    lines[static_cast<size_t>(count++)] = {s, cut, sz.x};
    // Spaces at a break are dropped so the next line starts with its word. At most one newline is
    // consumed, so two in a row keep a blank line.
    s = cut;
    while (s < end && *s == ' ') ++s;
    if (s < end && *s == '\n' && s == nl) ++s;
  }
  // At size 20 a line takes 23 and three lines take 69; AddText below puts half of the extra 3
  // above the glyphs.
  const float line_h = size * 1.15f;
  const float block_h = line_h * static_cast<float>(count);
  const int a_idx = static_cast<int>(t.alignment);
  // The alignment values run row by row through a 3 x 3 grid: 5 gives row 1, column 2, which is
  // middle right.
  const int col_idx = a_idx % 3, row_idx = a_idx / 3;
  float y = row_idx == 0 ? a.y : row_idx == 1 ? (a.y + b.y - block_h) * 0.5f : b.y - block_h;
  for (int i = 0; i < count; ++i) {
    const Line& l = lines[static_cast<size_t>(i)];
    const float x = col_idx == 0 ? a.x : col_idx == 1 ? (a.x + b.x - l.width) * 0.5f : b.x - l.width;
    dl->AddText(font, size, {x, y + (line_h - size) * 0.5f}, col, l.begin, l.end);
    y += line_h;
  }
}

}  // namespace

bool UiPainter::Prepare(UISystem* ui, float rgb[3]) {
  draw_list_.clear();
  // Reset along with the list, or an earlier frame's backdrop would hide graphics of this one.
  // With a null `ui` the list stays empty and Paint draws just the overlays.
  first_drawn_ = 0;
  if (!ui) return false;
  ui->CollectDrawList(draw_list_);
  const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
  // Going down from the top finds the highest backdrop, below which nothing can show. `rgb` is
  // written only on success.
  for (size_t i = draw_list_.size(); i-- > 0;) {
    const auto* img = dynamic_cast<const Image*>(draw_list_[i]);
    // Other shapes leave parts of their rect uncovered, so they cannot serve as a backdrop.
    if (!img || SpriteShapeFor(img->sprite) != SpriteShape::Rect) continue;
    if (img->type == Image::Type::Filled && img->fillAmount() < 1.0f) continue;
    if (img->GetComponent<Selectable>()) continue;  // a control's tint may change
    const Rgba c = img->DrawColor();
    if (c.a < 0.999f) continue;
    const UiRect px = ReferenceToPixelsTopLeft(img->CanvasRect());
    // Half a pixel of slack absorbs rounding: on a screen 1920 wide, a right edge at 1919.6 still
    // counts as full.
    if (px.min.x > 0.5f || px.min.y > 0.5f || px.max().x < sw - 0.5f || px.max().y < sh - 0.5f) continue;
    rgb[0] = c.r;
    rgb[1] = c.g;
    rgb[2] = c.b;
    // The backdrop itself is skipped too, as the host's clear already shows its colour.
    first_drawn_ = i + 1;
    return true;
  }
  return false;
}

void UiPainter::Paint(Engine& engine, UISystem* ui, ImFont* font, float pixels_to_imgui) {
  // Fetched on each call and dropped at the end, because the list belongs to the current ImGui
  // frame.
  dl_ = ImGui::GetBackgroundDrawList();
  font_ = font;
  scale_ = pixels_to_imgui;
  for (size_t i = first_drawn_; i < draw_list_.size(); ++i) DrawGraphic(*draw_list_[i], ui);
  // The sink is set only around DrawGUI, after the graphics, so overlays land on top of them.
  GUI::SetSink(this);
  engine.DrawGUI();
  GUI::SetSink(nullptr);
  dl_ = nullptr;
}

void UiPainter::DrawGraphic(const Graphic& g, UISystem* ui) {
  const UiRect px = ReferenceToPixelsTopLeft(g.CanvasRect());
  const ImVec2 a{px.min.x * scale_, px.min.y * scale_};
  const ImVec2 b{px.max().x * scale_, px.max().y * scale_};
  if (b.x <= a.x || b.y <= a.y) return;
  Rgba color = g.DrawColor();
  // A control's own graphic shows its state by a colour tint (normal, pressed, disabled).
  bool selected = false, focused = false;
  if (const auto* control = g.GetComponent<Selectable>()) {
    focused = ui && ui->focused() == control;
    // Selected is tested before disabled: a selected choice that cannot be clicked keeps its full
    // colour instead of the faded one.
    if (control->ShowsSelected()) {
      selected = true;
    } else if (!control->IsInteractable()) {
      color = Mul(color, {0.78f, 0.78f, 0.78f, 0.5f});
    } else if (ui && Input::GetMouseButton(0)) {
      const glm::vec3 m = Input::mousePosition();
      // The pointer's present position decides, not where the press began. Asking for the topmost
      // handler keeps a covered control from looking pressed.
      if (ui->HandlerAt(PixelsToReference({m.x, m.y})) == &g.gameObject())
        color = Mul(color, {0.78f, 0.78f, 0.78f, 1.0f});
    }
  }
  // A fully transparent graphic also loses its rings and default slider parts.
  if (color.a <= 0.0f) return;
  if (const auto* text = dynamic_cast<const Text*>(&g)) {
    // Font sizes are in reference units: 24 at a canvas scale of 1.5 and a `scale_` of 0.5 is
    // drawn at 18.
    const float size = static_cast<float>(text->fontSize) * CurrentCanvas().scale * scale_;
    DrawText(dl_, font_, *text, a, b, size, color);
  } else if (const auto* img = dynamic_cast<const Image*>(&g)) {
    DrawImage(dl_, font_, *img, a, b, color);
  } else {
    dl_->AddRectFilled(a, b, ToImColor(color));
  }
  // The current choice of a group: a bright ring around it, at full colour.
  if (selected) {
    // The stroke is centred on its path, so moving the path out by half the thickness puts the
    // ring's inner edge on the graphic's edge.
    const float ring = std::max(2.0f, 4.0f * CurrentCanvas().scale * scale_);
    const float h = b.y - a.y, w = b.x - a.x;
    dl_->AddRect({a.x - ring * 0.5f, a.y - ring * 0.5f}, {b.x + ring * 0.5f, b.y + ring * 0.5f},
                 ToImColor({1.0f, 0.80f, 0.15f, color.a}),
                 std::min(std::min(w, h) * 0.25f, 18.0f) + ring * 0.5f, ImDrawFlags_None, ring);
  }
  // The keyboard focus: a white ring outside the control (and outside a selected ring).
  if (focused) {
    const float ring = std::max(2.0f, 4.0f * CurrentCanvas().scale * scale_);
    // With a ring of 4, the focus stroke covers 2 to 6 outside the edge. A selected ring already
    // covers 0 to 4, so the path moves out to 8 and the stroke covers 6 to 10.
    const float gap = selected ? ring * 2.0f : ring;
    const float h = b.y - a.y, w = b.x - a.x;
    dl_->AddRect({a.x - gap, a.y - gap}, {b.x + gap, b.y + gap}, ToImColor({1.0f, 1.0f, 1.0f, color.a}),
                 std::min(std::min(w, h) * 0.25f, 18.0f) + gap, ImDrawFlags_None, ring);
  }
  if (const auto* slider = g.GetComponent<Slider>(); slider && !slider->fillRect && !slider->handleRect)
    DrawSliderDefaults(g);
}

void UiPainter::DrawSliderDefaults(const Graphic& g) {
  // DrawGraphic has already checked that the slider exists, so it is used without a null test.
  const auto* slider = g.GetComponent<Slider>();
  const UiRect px = ReferenceToPixelsTopLeft(g.CanvasRect());
  const float x0 = px.min.x * scale_, x1 = px.max().x * scale_;
  const float cy = (px.min.y + px.max().y) * 0.5f * scale_;
  const float h = std::max(4.0f, (px.max().y - px.min.y) * scale_ * 0.3f);
  const float alpha = g.DrawColor().a;
  const float n = slider->normalizedValue();
  const bool reversed = slider->direction == Slider::Direction::RightToLeft;
  // From x 100 to 300 with a value of 0.25, the handle sits at 150, or at 250 when reversed. The
  // fill below runs to it from the end where the value is zero.
  const float hx = reversed ? x1 - (x1 - x0) * n : x0 + (x1 - x0) * n;
  dl_->AddRectFilled({x0, cy - h * 0.5f}, {x1, cy + h * 0.5f}, ToImColor({0.15f, 0.15f, 0.18f, 0.9f * alpha}),
                     h * 0.5f);
  dl_->AddRectFilled({std::min(hx, reversed ? x1 : x0), cy - h * 0.5f},
                     {std::max(hx, reversed ? x1 : x0), cy + h * 0.5f},
                     ToImColor({0.98f, 0.72f, 0.10f, alpha}), h * 0.5f);
  FillEllipse(dl_, {hx, cy}, {h * 1.1f, h * 1.1f}, ToImColor({1.0f, 1.0f, 1.0f, alpha}));
}

void UiPainter::DrawTexture(const GuiRect& rect, std::string_view sprite, const Rgba& tint) {
  // `dl_` is set only during Paint, so a call at another time draws nothing.
  if (!dl_) return;
  const ImVec2 a{rect.x * scale_, rect.y * scale_};
  const ImVec2 b{(rect.x + rect.width) * scale_, (rect.y + rect.height) * scale_};
  const SpriteShape shape = SpriteShapeFor(sprite);
  if (const char32_t icon = IconForSprite(sprite);
      icon && shape != SpriteShape::Coin && DrawIcon(dl_, font_, icon, a, b, tint))
    return;
  DrawShape(dl_, shape, a, b, tint);
}

}  // namespace rk
