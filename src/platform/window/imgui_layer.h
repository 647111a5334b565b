#pragma once
// Dear ImGui on the window: its context, the SDL2 and OpenGL ES 3 back ends, and the fonts. The UI painter
// and the inspector draw between NewFrame and Render.
#include <memory>
#include <string_view>

struct ImFont;

namespace rk {

class Window;

// The config name of every size band of the UI font in ImGui's atlas.
inline constexpr const char* kUiFontName = "Rickshaw UI";

class ImGuiLayer {
 public:
  explicit ImGuiLayer(Window& window);
  ~ImGuiLayer();
  ImGuiLayer(const ImGuiLayer&) = delete;
  ImGuiLayer& operator=(const ImGuiLayer&) = delete;

  // After the frame's events, before anything draws with ImGui.
  void NewFrame();
  // Draws what was built since NewFrame over the current framebuffer.
  void Render();
  // A short notice over everything, centred near the top (a pad plugged in or out); between NewFrame and
  // Render.
  void DrawNotice(std::string_view text);

  // True while an ImGui window (the inspector) is under the mouse or has the keyboard.
  bool wantsMouse() const;
  bool wantsKeyboard() const;
  // ImGui display units per drawable pixel (below 1 on high-DPI screens); valid after NewFrame.
  float pixelsToDisplay() const;
  // The game's UI font: its largest size band. Its other bands are the atlas fonts of the same name
  // (kUiFontName); the painter draws each text with the band nearest above its size.
  ImFont* uiFont() const { return ui_font_; }

 private:
  Window& window_;
  ImFont* ui_font_ = nullptr;
};

}  // namespace rk
