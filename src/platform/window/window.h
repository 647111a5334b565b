#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context, resizable, F11 toggles full screen (the host
// binds the key). Vsync is off; the host paces frames itself. No SDL or GL type leaves this folder.
#include <memory>
#include <string>
#include <string_view>

namespace rk {

class ImGuiLayer;

struct WindowConfig {
  std::string title = "Rickshaw";
  int width = 1280;  // logical pixels
  int height = 720;
  bool hidden = false;     // tests and benchmarks that need no visible window
  bool offscreen = false;  // force SDL's offscreen (EGL) video driver: GL without any display server
};

struct KeyMods {
  bool shift = false, ctrl = false, alt = false;
};

// What the window reports while its events are polled. Mouse positions are in drawable pixels, origin
// top left; touch positions arrive normalised (0..1, origin top left).
class WindowEventSink {
 public:
  virtual ~WindowEventSink() = default;
  virtual void OnQuit() {}
  virtual void OnResized(int width, int height) {}
  // The window gained the keyboard focus (true), or lost it or was minimised (false).
  virtual void OnFocusChanged(bool focused) {}
  // `name` is the key's name as SDL spells it: "A", "Left", "Space", "Escape", "F1", "Left Shift".
  virtual void OnKey(std::string_view name, bool down, bool repeat, KeyMods mods) {}
  virtual void OnMouseButton(int button, bool down, int x, int y) {}  // 1 left, 2 middle, 3 right
  virtual void OnMouseMove(int x, int y, int dx, int dy) {}
  virtual void OnTouch(long long finger, bool down, float x, float y) {}
  virtual void OnTouchMove(long long finger, float x, float y, float dx, float dy) {}
};

class Window {
 public:
  // Null with the reason in *error when SDL video or a GL ES 3 context is not available.
  static std::unique_ptr<Window> Create(const WindowConfig& config, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Delivers the pending events. With `imgui`, each event is shown to it first, and mouse or keyboard
  // events that an ImGui window captures go no further.
  void PollEvents(WindowEventSink& sink, ImGuiLayer* imgui = nullptr);
  void Swap();
  void ToggleFullscreen();
  bool fullscreen() const;

  // Size of the GL drawable in pixels (what the renderer and screenshots use).
  int width() const;
  int height() const;
  // The SDL video driver in use: "x11", "wayland", "offscreen", ...
  std::string driver() const;
  std::string glVersion() const;

  // For the ImGui layer of this folder only.
  void* sdlWindow() const;
  void* glContext() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rk
