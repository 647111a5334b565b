#pragma once
// The Setting screen's rows for the controls and the frame rate (the audio rows are AudioManager's):
//   - one row per action (Steer left, Steer right, Up, Down, Accelerate, Brake, Horn, Confirm, Back, Pause)
//     on the controls panel, with its key, its second key, its pad control and a reset to the defaults.
//     Pressing a key button waits for the next key ("Press a key for Steer left", "Press a second key for
//     Steer left"), the pad button for the next pad control; a key bound already (to another action, or
//     to the row's other key button) is refused with the message "J is already bound to Steer right" and
//     nothing changes. Every change is written to the progress store at once ("KeyBinding" /
//     "SecondKeyBinding" / "PadBinding" + action, platform/controls/control_bindings.h).
//   - the frame-rate switch: on, the renderer lowers its scale, then drops anti-aliasing, then caps at
//     30 fps and last lowers the scale further where the machine cannot hold 60
//     (render/frame_rate_governor.h); the status line says what it lowers now. Kept under "AdaptiveFrameRate"
//     (1 on, 0 off; absent = on).
// Operations take the action by name ("Left", "Gas", ...), as buttons and scenarios call them.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace rk {

class ControlSettings : public Component {
 public:
  // Labels of each row's key and pad buttons, in the order of the actions (scene).
  std::vector<Ref<Text>> keyLabels;
  std::vector<Ref<Text>> secondKeyLabels;
  std::vector<Ref<Text>> padLabels;
  Ref<Text> message;              // what the last press did, or what the panel waits for (scene)
  Ref<GameObject> controlsPanel;  // the rows' panel over the Setting screen (scene)
  Ref<Text> frameRateLabel;       // the switch's label: "Hold 60 fps: ON" / "Hold 60 fps: OFF" (scene)
  Ref<Text> frameRateStatus;      // "Lowering the picture to 70% to hold 60 fps", ... (scene)
  std::string waitingFor;         // the action waiting for a press, or empty
  bool waitingForPad = false;     // it waits for a pad control (else a key)
  bool waitingForSecond = false;  // it waits for the second key

  void RebindKey(std::string action);
  void RebindSecondKey(std::string action);
  void RebindPad(std::string action);
  void ResetBinding(std::string action);
  void ResetAllBindings();
  void CancelRebind();
  void OpenControls();
  void CloseControls();
  void SetAdaptiveFrameRate(bool on);
  // The switch's button: on to off and back.
  void ToggleAdaptiveFrameRate() { SetAdaptiveFrameRate(!AdaptiveOn()); }

  // What the governor does now, as the status line says it: "On: nothing lowered", "Active: drawing at
  // 70% to hold 60 fps", "Active: anti-aliasing off to hold 60 fps", "Active: drawing at 50% and
  // anti-aliasing off to hold 60 fps", "Active: capped at a steady 30 fps" (and "... and drawing at 40%"
  // below the floor), "Off: the picture keeps the quality's size".
  static std::string FrameRateStatusText();

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  static bool AdaptiveOn();
  enum class Slot { Key, SecondKey, Pad };
  void Rebind(const std::string& action, Slot slot);
  Slot waitingSlot() const;
  void Refresh();
  void Say(const std::string& text);
};

}  // namespace rk
