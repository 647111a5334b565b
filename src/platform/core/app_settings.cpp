/*
 * Holds the screen, quality and per-run reset state behind static functions. Quality changes are
 * clamped, logged and then sent to the listeners, while AppRun collects reset callbacks and runs
 * them in the order they were registered.
 */
#include "platform/core/app_settings.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace rk {
namespace {
struct QualityState {
  std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
  int level = 0;
  std::vector<std::function<void(int)>> listeners;
};
QualityState& quality() {
  static QualityState q;
  return q;
}
}  // namespace

void Screen::SetResolution(int w, int h, bool fullscreen) {
  if (w <= 0 || h <= 0) return;
  // Records the request only; Screen::width and Screen::height keep their values here.
  currentResolution.width = w;
  currentResolution.height = h;
  fullScreen = fullscreen;
}

int QualitySettings::GetQualityLevel() { return quality().level; }
int QualitySettings::count() { return static_cast<int>(quality().names.size()); }
const std::vector<std::string>& QualitySettings::names() { return quality().names; }
void QualitySettings::SetNames(std::vector<std::string> names) {
  quality().names = std::move(names);
  quality().level = std::clamp(quality().level, 0, std::max(0, count() - 1));
}

void QualitySettings::SetQualityLevel(int level, bool) {
  QualityState& q = quality();
  // With the six default names, level 9 becomes 5 and -1 becomes 0. Listeners are called even when
  // the level stays the same.
  q.level = std::clamp(level, 0, std::max(0, count() - 1));
  log::info("quality level " + std::to_string(q.level) + " (" + q.names[static_cast<size_t>(q.level)] + ")");
  for (auto& l : q.listeners) l(q.level);
}

void QualitySettings::OnChanged(std::function<void(int)> listener) {
  quality().listeners.push_back(std::move(listener));
}

void QualitySettings::Reset() {
  quality().level = 0;
  quality().listeners.clear();
}

}  // namespace rk

namespace rk {
namespace {
// A function-local static, so it exists by the time initialisers in other source files call
// OnBegin.
std::vector<std::function<void()>>& run_resets() {
  static std::vector<std::function<void()>> r;
  return r;
}
}  // namespace
bool AppRun::OnBegin(std::function<void()> reset) {
  run_resets().push_back(std::move(reset));
  return true;
}
void AppRun::Begin() {
  Application::quitRequested = false;
  Application::targetFrameRate = 60;
  // Drops the quality listeners before the registered resets run, so one that a reset adds is
  // kept.
  QualitySettings::Reset();
  Time::Reset();
  for (auto& r : run_resets()) r();
}
}  // namespace rk
