#pragma once
// What the scenario runner feeds into the game and reads back from it: the pointer and keys, buttons by
// name, reachability, analytics events and sounds.
#include <string>

#include "app/scenario_parser.h"

namespace rk {

class GameApp;

struct ScenarioIo {
  // Normalised screen coordinates, origin top-left.
  static void PointerAt(GameApp& app, scenario::Pointer::Kind kind, double x, double y);
  static void PointerRelease(GameApp& app);
  static void KeyEvent(GameApp& app, const std::string& name, bool down);
  // Presses and releases the pointer on the active button of that name. False (with the reason) when there
  // is no such active, interactable button.
  static bool Click(GameApp& app, const std::string& object, std::string* why);
  static void SetOnline(bool online);
  static bool EventSent(const std::string& name);
  static bool SoundPlayed(const std::string& cue);
  // Audible plays of the cue so far.
  static int SoundCount(const std::string& cue);
  // Presses or lifts the hold button (an EventTrigger) on the object of that name, as a finger of its own
  // would. False, with the reason, when there is no such active hold button.
  static bool Hold(GameApp& app, const std::string& object, bool down, std::string* why);
  // Whether the device layer was asked to open that address (accepted or not).
  static bool AddressOpened(const std::string& address);
  static int Vibrations();
  // Called before each frame the runner steps (a tap releases on the frame after its press).
  static void BeforeFrame(GameApp& app);
  static bool QuitRequested();
};

}  // namespace rk
