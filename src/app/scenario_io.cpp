/*
 * Connects scenario steps to the running game's services and keeps no state of its own. Input goes
 * in through the input system, the control router, the UI or an object's event trigger. Checks
 * read back what the audio recorder, analytics and device layer report at the moment of the call.
 */
#include "app/scenario_io.h"

#include "app/game_app.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/controls/control_router.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/ui/event_trigger.h"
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

// Keys go through the bindings, as the keyboard's do.
void ScenarioIo::KeyEvent(GameApp& app, const std::string& name, bool down) {
  app.controls().Key(name, down);
}

bool ScenarioIo::Click(GameApp& app, const std::string& object, std::string* why) {
  return app.ui().Click(object, why);
}

void ScenarioIo::SetOnline(bool online) { Device::SetOnlineOverride(online); }
bool ScenarioIo::EventSent(const std::string& name) { return Analytics::HasEvent(name); }
// A cue is a clip name ("crash") or a cue of the audio service ("CrashSound"), heard at some point.
bool ScenarioIo::SoundPlayed(const std::string& cue) {
  // The name is tried as a clip first, so clip names work even without a SoundManager. Otherwise a
  // cue such as "CrashSound" is resolved to its clip and that clip's name is looked up.
  if (Audio::recorder().WasPlayed(cue)) return true;
  if (SoundManager::Instance)
    if (const AudioClip* clip = SoundManager::Instance->ClipOfCue(cue))
      return Audio::recorder().WasPlayed(clip->name);
  return false;
}
int ScenarioIo::SoundCount(const std::string& cue) {
  // Here the cue lookup comes first, and a name that is no cue is counted as a clip name. Just one
  // of the two counts is returned, not their sum.
  if (SoundManager::Instance)
    if (const AudioClip* clip = SoundManager::Instance->ClipOfCue(cue))
      return Audio::recorder().Count(clip->name);
  return Audio::recorder().Count(cue);
}

bool ScenarioIo::Hold(GameApp& app, const std::string& object, bool down, std::string* why) {
  EventTrigger* trigger = nullptr;
  bool found = false;
  // Several objects may share the name: inactive ones and those without a trigger are passed over,
  // and the first usable one wins. found records any name match, so the reason can tell a missing
  // object from an unusable one.
  for (GameObject* o : app.engine().objects()) {
    if (o->name != object) continue;
    found = true;
    if (!o->activeInHierarchy()) continue;
    trigger = o->GetComponent<EventTrigger>();
    if (trigger) break;
  }
  if (!trigger) {
    *why = found ? "it is inactive or has no hold control" : "no object of that name";
    return false;
  }
  // The handlers are invoked directly, not through InputSystem, so the object's screen position
  // plays no part.
  if (down)
    trigger->onPointerDown.Invoke();
  else
    trigger->onPointerUp.Invoke();
  return true;
}

bool ScenarioIo::AddressOpened(const std::string& address) {
  // The whole address must match exactly; a prefix does not count.
  for (const OpenAddressRequest& r : Device::openAddressRequests())
    if (r.address == address) return true;
  return false;
}

int ScenarioIo::Vibrations() { return Device::vibrationCount(); }

void ScenarioIo::BeforeFrame(GameApp&) {}
bool ScenarioIo::QuitRequested() { return Application::quitRequested; }

}  // namespace rk
