/*
 * Owns an SDL window with an OpenGL ES 3 context and turns SDL's event queue into calls on a sink.
 * Create sets hints, starts the video subsystem, then makes the window and the context, and gives
 * back an object only if all of it worked. PollEvents shows each event to ImGui first, when there
 * is a layer, and holds back mouse and key events that ImGui claims. Sizes are reported in
 * drawable pixels, and mouse positions are scaled to match them.
 */
#include "platform/window/window.h"

#include <SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/window/imgui_layer.h"

namespace rk {

// Holds whatever Create has finished so far, so an early return cleans up through the destructor.
// The context is deleted before the window it was made for.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool fullscreen = false;
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Create(const WindowConfig& config, std::string* error) {
  // SDL picks its video driver during initialisation, so this hint has to be set before
  // SDL_InitSubSystem.
  if (config.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Touches arrive as touch events; SDL's synthetic mouse copies would press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Made only after initialisation succeeded, because its destructor quits the same subsystems.
  auto impl = std::make_unique<Impl>();
  // SDL reads the GL attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  impl->window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  config.width, config.height, flags);
  if (!impl->window) {
    *error = std::string("SDL window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    *error = std::string("GL ES 3 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  // Swaps do not wait for the display's refresh; the frame rate has to be held by the loop's own
  // pacing.
  SDL_GL_SetSwapInterval(0);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

void Window::PollEvents(WindowEventSink& sink, ImGuiLayer* imgui) {
  // Mouse events come in window coordinates; the sink gets drawable pixels (they differ on high-DPI screens).
  int ww = 0, wh = 0;
  SDL_GetWindowSize(impl_->window, &ww, &wh);
  // A window 1280 wide with a 2560 pixel drawable gives a scale of 2, so a click at x = 100 is
  // reported at 200. A zero window size falls back to 1 and avoids dividing by zero.
  const float sx = ww > 0 ? static_cast<float>(width()) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(height()) / static_cast<float>(wh) : 1.0f;
  const auto px = [](int v, float s) { return static_cast<int>(static_cast<float>(v) * s); };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (imgui) ImGui_ImplSDL2_ProcessEvent(&e);
    // Asked again for each event, after ImGui has seen it. Without a layer both are false and
    // nothing is held back.
    const bool ui_mouse = imgui && imgui->wantsMouse();
    const bool ui_keys = imgui && imgui->wantsKeyboard();
    switch (e.type) {
      case SDL_QUIT:
        sink.OnQuit();
        break;
      case SDL_WINDOWEVENT:
        // The size is read back as drawable pixels, because the event itself carries window
        // coordinates.
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) sink.OnResized(width(), height());
        // SDL can send both a close and a quit when the last window is closed, so the sink must
        // accept OnQuit more than once.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) sink.OnQuit();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) sink.OnFocusChanged(true);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
          sink.OnFocusChanged(false);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (ui_keys) break;
        const Uint16 m = e.key.keysym.mod;
        // The masks cover the left and the right key of each modifier.
        const KeyMods mods{(m & KMOD_SHIFT) != 0, (m & KMOD_CTRL) != 0, (m & KMOD_ALT) != 0};
        sink.OnKey(SDL_GetKeyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0, mods);
        break;
      }
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // A second guard besides the hints: mouse events that SDL made from a touch are dropped,
        // since the finger events below already report it.
        if (ui_mouse || e.button.which == SDL_TOUCH_MOUSEID) break;
        sink.OnMouseButton(e.button.button, e.type == SDL_MOUSEBUTTONDOWN, px(e.button.x, sx),
                           px(e.button.y, sy));
        break;
      case SDL_MOUSEMOTION:
        if (ui_mouse || e.motion.which == SDL_TOUCH_MOUSEID) break;
        sink.OnMouseMove(px(e.motion.x, sx), px(e.motion.y, sy), px(e.motion.xrel, sx),
                         px(e.motion.yrel, sy));
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
        // Finger positions are fractions of the window from 0 to 1, so they need no pixel scaling.
        sink.OnTouch(static_cast<long long>(e.tfinger.fingerId), e.type == SDL_FINGERDOWN, e.tfinger.x,
                     e.tfinger.y);
        break;
      case SDL_FINGERMOTION:
        sink.OnTouchMove(static_cast<long long>(e.tfinger.fingerId), e.tfinger.x, e.tfinger.y, e.tfinger.dx,
                         e.tfinger.dy);
        break;
      default:
        break;
    }
  }
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

void Window::ToggleFullscreen() {
  impl_->fullscreen = !impl_->fullscreen;
  // Desktop full screen covers the screen at its current resolution and does not switch the
  // display mode.
  SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
bool Window::fullscreen() const { return impl_->fullscreen; }

int Window::width() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return w;
}
int Window::height() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return h;
}

std::string Window::driver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

// Looks glGetString up at run time. It needs the context to be current, as Create leaves it, and
// gives an empty string if the lookup or the query returns null.
std::string Window::glVersion() const {
  using GetString = const unsigned char* (*)(unsigned int);
  auto fn = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  constexpr unsigned int kGlVersion = 0x1F02;
  const unsigned char* v = fn ? fn(kGlVersion) : nullptr;
  return v ? reinterpret_cast<const char*>(v) : "";
}

// Returned untyped so that the header needs no SDL types; the Window keeps ownership.
void* Window::sdlWindow() const { return impl_->window; }
void* Window::glContext() const { return impl_->context; }

}  // namespace rk
