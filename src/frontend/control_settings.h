#pragma once
// The Setting screen's rows for the controls and the frame rate (the audio rows are AudioManager's):
//   - one row per action (Steer left, Steer right, Up, Down, Accelerate, Brake, Horn, Confirm, Back, Pause)
//     on the controls panel, with its key, its pad control and a reset to the defaults. Pressing the key
//     button waits for the next key ("Press a key for Steer left"), the pad button for the next pad
//     control; a key that another action holds is refused with the message "J is already bound to Steer
//     right" and nothing changes. Every change is written to the progress store at once
//     ("KeyBinding" / "PadBinding" + action, platform/controls/control_bindings.h).
//   - the frame-rate switch: on, the renderer lowers its scale and then caps at 30 fps where the machine
//     cannot hold 60 (render/frame_rate_governor.h); the status line says whether it is lowering anything
//     now. Kept under "AdaptiveFrameRate" (1 on, 0 off; absent = on).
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
  std::vector<Ref<Text>> padLabels;
  Ref<Text> message;              // what the last press did, or what the panel waits for (scene)
  Ref<GameObject> controlsPanel;  // the rows' panel over the Setting screen (scene)
  Ref<Text> frameRateLabel;       // the switch's label: "Hold 60 fps: ON" / "Hold 60 fps: OFF" (scene)
  Ref<Text> frameRateStatus;      // "Lowering the picture to 70% to hold 60 fps", ... (scene)
  std::string waitingFor;         // the action waiting for a press, or empty
  bool waitingForPad = false;     // it waits for a pad control (else a key)

  void RebindKey(std::string action);
  void RebindPad(std::string action);
  void ResetBinding(std::string action);
  void ResetAllBindings();
  void CancelRebind();
  void OpenControls();
  void CloseControls();
  void SetAdaptiveFrameRate(bool on);
  // The switch's button: on to off and back.
  void ToggleAdaptiveFrameRate() { SetAdaptiveFrameRate(!AdaptiveOn()); }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  static bool AdaptiveOn();
  void Rebind(const std::string& action, bool pad);
  void Refresh();
  void Say(const std::string& text);
};

}  // namespace rk
