/*
 * Builds the controls and frame-rate part of the Setting screen around a ControlSettings
 * component, which is added first because the buttons are bound to it. Row makes one line of
 * buttons per control action, and Bind connects a button to an operation by name, passing the
 * action's name where a single action is meant. The labels for the bindings, the message and the
 * frame rate are stored in the component, so clicks and texts meet there.
 */
#include "scenes/menu_scene_controls.h"

#include <string>

#include "frontend/control_settings.h"
#include "platform/controls/control_actions.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {

const Rgba kPanel = Rgba::FromBytes(12, 24, 44, 245);
const Rgba kRow = Rgba::FromBytes(40, 70, 120);
const Rgba kReset = Rgba::FromBytes(150, 90, 40);
// The two columns of rows, five actions each (reference units from the centre), and where a row's
// parts sit from its column.
constexpr float kLeftColumn = -305.0f;
constexpr float kRightColumn = 300.0f;
// The offsets leave small gaps: in the left column (-305) the second key ends at -253 and the pad
// button begins at -247. The reset, at an offset of 272, ends at -13, and the right column's
// labels begin at 0, so a wider part runs into its neighbour.
constexpr float kLabelX = -225.0f, kKeyX = -96.0f, kSecondKeyX = 4.0f, kPadX = 153.0f;
constexpr float kKeyWidth = 96.0f, kPadWidth = 190.0f;
constexpr int kBindingFontSize = 20;

// An empty action means a call without arguments; otherwise the name is the single argument. `op`
// must be an operation that takes what is passed.
Button* Bind(Button* b, ControlSettings* c, const char* op, std::string action = {}) {
  if (action.empty())
    b->onClick.AddCall(c, op);
  else
    b->onClick.AddCall(c, op, {Value(std::move(action))});
  return b;
}

Text* LabelOf(Button* b) { return b->gameObject().GetComponentInChildren<Text>(); }

// One action's row: its label, the key and second key buttons, the pad button and the reset, centred at
// `at`.
void Row(GameObject* panel, ControlSettings* c, ControlAction a, glm::vec2 at) {
  // One name serves twice: as the prefix that keeps the rows' object names apart, and as the
  // argument that tells ControlSettings which action is meant.
  const std::string name(InfoOf(a).name);
  ui::Label(panel, name + "Label", std::string(InfoOf(a).label), {0.5f, 0.5f}, {at.x + kLabelX, at.y},
            {150, 50}, 22, Rgba::White());
  Button* key = ui::MakeButton(panel, name + "KeyButton", "", {0.5f, 0.5f}, {at.x + kKeyX, at.y},
                               {kKeyWidth, 56}, kRow);
  Button* second = ui::MakeButton(panel, name + "SecondKeyButton", "", {0.5f, 0.5f},
                                  {at.x + kSecondKeyX, at.y}, {kKeyWidth, 56}, kRow);
  Button* pad = ui::MakeButton(panel, name + "PadButton", "", {0.5f, 0.5f}, {at.x + kPadX, at.y},
                               {kPadWidth, 56}, kRow);
  Button* reset =
      ui::MakeButton(panel, name + "ResetButton", "R", {0.5f, 0.5f}, {at.x + 272, at.y}, {40, 56}, kReset);
  Bind(key, c, "RebindKey", name);
  Bind(second, c, "RebindSecondKey", name);
  Bind(pad, c, "RebindPad", name);
  Bind(reset, c, "ResetBinding", name);
  // Names as long as "RIGHTSHOULDER" and "RETURN" on one line.
  for (Button* b : {key, second, pad}) LabelOf(b)->fontSize = kBindingFontSize;
  // Each list gains one label per row, so entry i in all three belongs to action i of
  // AllControlActions.
  c->keyLabels.emplace_back(LabelOf(key));
  c->secondKeyLabels.emplace_back(LabelOf(second));
  c->padLabels.emplace_back(LabelOf(pad));
}

}  // namespace

void AddControlSettings(GameObject* screen) {
  auto* c = screen->AddComponent<ControlSettings>();

  // The frame-rate switch and the controls button above the audio panel (the quality rows are below it).
  Button* hold = ui::MakeButton(screen, "AdaptiveFrameRateButton", "Hold 60 fps: ON", {0.5f, 0.5f},
                                {-170, 185}, {320, 56}, kRow);
  Bind(hold, c, "ToggleAdaptiveFrameRate");
  c->frameRateLabel = LabelOf(hold);
  c->frameRateStatus = ui::Label(screen, "AdaptiveFrameRateStatus", "", {0.5f, 0.5f}, {0, 135}, {800, 36}, 20,
                                 Rgba::FromBytes(220, 220, 220));
  Bind(ui::MakeButton(screen, "ControlsButton", "Controls", {0.5f, 0.5f}, {170, 185}, {320, 56}, kRow), c,
       "OpenControls");

  // The bindings' panel, over the whole screen while open.
  GameObject* panel = ui::FullPanel(screen, "ControlsPanel", kPanel);
  c->controlsPanel = panel;
  ui::Label(panel, "ControlsTitle", "CONTROLS", {0.5f, 1.0f}, {0, -60}, {600, 70}, 48,
            Rgba::FromBytes(240, 190, 60));
  // Each column's headings over its buttons.
  for (int col = 0; col < 2; ++col) {
    const float x = col == 0 ? kLeftColumn : kRightColumn;
    // The suffix keeps the second column's heading names distinct from the first's.
    const std::string n = col == 0 ? "" : "2";
    ui::Label(panel, "ControlsKeyHeading" + n, "KEY", {0.5f, 0.5f}, {x + kKeyX, 255}, {kKeyWidth, 30}, 20,
              Rgba::White());
    ui::Label(panel, "ControlsSecondKeyHeading" + n, "KEY 2", {0.5f, 0.5f}, {x + kSecondKeyX, 255},
              {kKeyWidth, 30}, 20, Rgba::White());
    ui::Label(panel, "ControlsPadHeading" + n, "PAD", {0.5f, 0.5f}, {x + kPadX, 255}, {kPadWidth, 30}, 20,
              Rgba::White());
  }
  const auto& actions = AllControlActions();
  for (size_t i = 0; i < actions.size(); ++i) {
    // Five rows to a column, 80 apart from y = 200 down to -120. Index 7 gives 7 % 5 = 2 and lands
    // in the right column at y = 40. The layout holds ten actions: index 10 would cover index 5.
    const float x = i < 5 ? kLeftColumn : kRightColumn;
    const float y = 200.0f - 80.0f * static_cast<float>(i % 5);
    Row(panel, c, actions[i], {x, y});
  }
  c->message = ui::Label(panel, "BindingMessage", "", {0.5f, 0.5f}, {0, -190}, {1000, 40}, 24,
                         Rgba::FromBytes(255, 220, 120));
  Bind(ui::MakeButton(panel, "ResetAllBindingsButton", "Reset all", {0.5f, 0.5f}, {-170, -265}, {280, 64},
                      kReset),
       c, "ResetAllBindings");
  Bind(ui::MakeButton(panel, "ControlsDoneButton", "Done", {0.5f, 0.5f}, {170, -265}, {280, 64},
                      Rgba::FromBytes(46, 160, 67)),
       c, "CloseControls");
  // Hidden once complete; the component keeps the pointer in controlsPanel, so no lookup by name
  // is needed to show it.
  panel->SetActive(false);
}

}  // namespace rk
