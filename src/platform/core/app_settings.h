#pragma once
// App-wide settings that game code reads and writes: the screen, the quality level, the target frame rate,
// and the request to quit. Renderers and hosts subscribe to the changes.
#include <functional>
#include <string>
#include <vector>

namespace rk {

struct Resolution {
  int width = 1280;
  int height = 720;
  int refreshRate = 60;
};

struct Screen {
  static inline int width = 1280;  // pixels of the window (or the headless screen)
  static inline int height = 720;
  static inline Resolution currentResolution{};
  static void SetResolution(int w, int h, bool fullscreen);
  static inline bool fullScreen = false;
};

class QualitySettings {
 public:
  static int GetQualityLevel();
  // Quality levels run 0..count()-1; out-of-range levels are clamped.
  static void SetQualityLevel(int level, bool apply_expensive_changes = true);
  static int count();
  static const std::vector<std::string>& names();
  static void SetNames(std::vector<std::string> names);
  static void OnChanged(std::function<void(int level)> listener);
  static void Reset();
};

struct Application {
  static inline int targetFrameRate = 60;  // frames per second the desktop host aims for; -1 = unlimited
  static inline bool quitRequested = false;
  static void Quit() { quitRequested = true; }
};

}  // namespace rk

namespace rk {
// Statics that live for one app run (input, audio, analytics, the device, tweens, flags handed between
// scenes, counters kept across loads) register how to reset themselves, each in its own file; the app calls
// Begin when a run starts (and tests when they build a fresh slice of a scene), as a fresh process would.
// Begin also resets the quit request, the target frame rate, the quality level and the game clock.
struct AppRun {
  static bool OnBegin(std::function<void()> reset);
  static void Begin();
};
}  // namespace rk
