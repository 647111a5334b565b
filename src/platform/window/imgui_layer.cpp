#include "platform/window/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <array>
#include <filesystem>

#include "platform/window/window.h"

namespace rk {
namespace {
// The game's text is drawn from one big atlas font scaled down, so large titles stay sharp. When no system
// font is found, ImGui's built-in font serves (blurrier at large sizes).
constexpr float kUiFontPixels = 48.0f;
constexpr std::array<const char*, 3> kFontPaths{
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
};
}  // namespace

ImGuiLayer::ImGuiLayer(Window& window) : window_(window) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  ImGui::StyleColorsDark();
  io.Fonts->AddFontDefault();
  for (const char* path : kFontPaths) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) continue;
    ui_font_ = io.Fonts->AddFontFromFileTTF(path, kUiFontPixels);
    if (ui_font_) break;
  }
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

float ImGuiLayer::pixelsToDisplay() const {
  const float w = static_cast<float>(window_.width());
  return w > 0.0f ? ImGui::GetIO().DisplaySize.x / w : 1.0f;
}

bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

}  // namespace rk
