#include "platform/window/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/ui/ui_icons.h"
#include "platform/window/window.h"

namespace rk {
namespace {
// The game's text is rasterised once per size band and drawn with the band nearest above its size (the
// painter picks it), so a text is at most slightly scaled down: sharp at 1280 x 720 and at 1920 x 1080.
// Bands step by about 1.4 in pixels; the largest covers the countdown on a 1080p screen.
constexpr std::array<float, 7> kUiFontBands{18.0f, 26.0f, 36.0f, 50.0f, 70.0f, 100.0f, 140.0f};
// DejaVu comes with fonts-dejavu-core (scripts/setup); Liberation is a second choice. Without either,
// Dear ImGui's built-in bitmap font serves every size (soft at large sizes).
constexpr std::array<const char*, 3> kFontPaths{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
};
// Font Awesome 4 from fonts-font-awesome: the icons of ui_icons.h, merged into every band.
constexpr const char* kIconFontPath = "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";

bool Exists(const char* path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// Glyph ranges of the icon set: one single-codepoint range per icon, zero-terminated. ImGui keeps the
// pointer until the atlas is built, so it is static.
const ImWchar* IconRanges() {
  static const std::vector<ImWchar> ranges = [] {
    std::vector<ImWchar> r;
    for (const UiIcon& i : UiIcons()) {
      r.push_back(static_cast<ImWchar>(i.codepoint));
      r.push_back(static_cast<ImWchar>(i.codepoint));
    }
    r.push_back(0);
    return r;
  }();
  return ranges.data();
}

// Adds the bands of the UI font (named kUiFontName) and returns the largest, or null without a font file.
ImFont* AddUiFontBands(ImFontAtlas& atlas) {
  const char* text_path = nullptr;
  for (const char* path : kFontPaths)
    if (Exists(path)) {
      text_path = path;
      break;
    }
  if (!text_path) return nullptr;
  const bool icons = Exists(kIconFontPath);
  ImFont* largest = nullptr;
  for (const float px : kUiFontBands) {
    ImFontConfig cfg;
    // Horizontal oversampling sharpens small sizes; large glyphs have pixels to spare.
    cfg.OversampleH = px < 40.0f ? 2 : 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = true;
    std::snprintf(cfg.Name, sizeof(cfg.Name), "%s", kUiFontName);
    ImFont* f = atlas.AddFontFromFileTTF(text_path, px, &cfg);
    if (!f) return largest;
    if (icons) {
      ImFontConfig merge;
      merge.MergeMode = true;
      merge.OversampleH = cfg.OversampleH;
      merge.OversampleV = 1;
      merge.PixelSnapH = true;
      merge.GlyphMinAdvanceX = px;  // icons line up as squares
      atlas.AddFontFromFileTTF(kIconFontPath, px * 0.9f, &merge, IconRanges());
    }
    largest = f;
  }
  return largest;
}

}  // namespace

ImGuiLayer::ImGuiLayer(Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  io.Fonts->AddFontDefault();
  ui_font_ = AddUiFontBands(*io.Fonts);
  if (!ui_font_) ui_font_ = io.Fonts->Fonts[0];
  ImGui_ImplSDL2_InitForOpenGL(static_cast<SDL_Window*>(window_.sdlWindow()), window_.glContext());
  ImGui_ImplOpenGL3_Init("#version 300 es");
}

ImGuiLayer::~ImGuiLayer() {
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

void ImGuiLayer::NewFrame() {
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
}

void ImGuiLayer::Render() {
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void ImGuiLayer::DrawNotice(std::string_view text) {
  if (text.empty()) return;
  ImDrawList* draw = ImGui::GetForegroundDrawList();
  ImFont* font = ui_font_ ? ui_font_ : ImGui::GetFont();
  const float size = 26.0f * pixelsToDisplay() * static_cast<float>(window_.height()) / 720.0f;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0.0f, begin, end);
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  const float pad = size * 0.5f;
  const ImVec2 at{(display.x - extent.x) * 0.5f, display.y * 0.08f};
  draw->AddRectFilled({at.x - pad, at.y - pad * 0.6f}, {at.x + extent.x + pad, at.y + extent.y + pad * 0.6f},
                      IM_COL32(10, 20, 40, 220), pad);
  draw->AddText(font, size, at, IM_COL32(255, 255, 255, 255), begin, end);
}

float ImGuiLayer::pixelsToDisplay() const {
  const float w = static_cast<float>(window_.width());
  return w > 0.0f ? ImGui::GetIO().DisplaySize.x / w : 1.0f;
}

bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace rk
