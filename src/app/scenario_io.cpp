#include "app/scenario_io.h"

#include "app/game_app.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/app_settings.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/ui/ui_system.h"
#include "shell/sound_manager.h"

namespace rk {

void ScenarioIo::PointerAt(GameApp& app, scenario::Pointer::Kind kind, double x, double y) {
  InputSystem& in = app.input();
  switch (kind) {
    case scenario::Pointer::Kind::Tap:
      in.PointerDownNormalized(x, y);
      in.PointerUpNormalized(x, y);
      break;
    case scenario::Pointer::Kind::Press:
      in.PointerDownNormalized(x, y);
      break;
    case scenario::Pointer::Kind::Move:
      in.PointerMoveNormalized(x, y);
      break;
  }
}

void ScenarioIo::PointerRelease(GameApp& app) { app.input().PointerUp(); }

void ScenarioIo::KeyEvent(GameApp& app, const std::string& name, bool down) {
  if (down)
    app.input().KeyDown(name);
  else
    app.input().KeyUp(name);
}

bool ScenarioIo::Click(GameApp& app, const std::string& object, std::string* why) {
  return app.ui().Click(object, why);
}

void ScenarioIo::SetOnline(bool online) { Device::SetOnlineOverride(online); }
bool ScenarioIo::EventSent(const std::string& name) { return Analytics::HasEvent(name); }
// A cue is a clip name ("crash") or a cue of the audio service ("CrashSound"), heard at some point.
bool ScenarioIo::SoundPlayed(const std::string& cue) {
  if (Audio::recorder().WasPlayed(cue)) return true;
  if (SoundManager::Instance)
    if (const AudioClip* clip = SoundManager::Instance->ClipOfCue(cue))
      return Audio::recorder().WasPlayed(clip->name);
  return false;
}
void ScenarioIo::BeforeFrame(GameApp&) {}
bool ScenarioIo::QuitRequested() { return Application::quitRequested; }

}  // namespace rk
