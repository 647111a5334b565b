// The car menu and the overlays of the "Garage" scene. Names in double quotes are the ones the garage and
// the options find by name.
#include <string>

#include "frontend/garage.h"
#include "frontend/garage_options.h"
#include "frontend/switch_panels.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "scenes/garage_scene_parts.h"
#include "scenes/ui_builder.h"

namespace rk::garage_ui {
namespace {

const Rgba kGold = Rgba::FromBytes(250, 190, 40);
const Rgba kGreen = Rgba::FromBytes(46, 160, 67);
const Rgba kBlue = Rgba::FromBytes(40, 110, 200);
const Rgba kRed = Rgba::FromBytes(200, 60, 50);
const Rgba kGrey = Rgba::FromBytes(90, 90, 90);
const Rgba kCard = Rgba::FromBytes(0, 0, 0, 140);
const Rgba kShade = Rgba::FromBytes(0, 0, 0, 170);
const glm::vec2 kCentre{0.5f, 0.5f};

// Binds the click to the operation of `target` named by `op`, with `args` fixed at build time. The
// operation is a string, so the compiler does not notice a misspelt or renamed one. The button is
// returned for callers that add a second handler, as Resume does.
Button* Btn(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 pos,
            glm::vec2 size, Rgba colour, Component* target, const std::string& op,
            std::vector<Value> args = {}) {
  Button* b = ui::MakeButton(parent, name, label, kCentre, pos, size, colour);
  b->onClick.AddCall(target, op, std::move(args));
  return b;
}

// The listener outlives this call, so it captures a copy of a Ref instead of the raw pointer and
// asks it at the click: a panel that is gone by then gives null, and nothing is done. ShowOnClick
// works the same way.
void HideOnClick(Button* b, GameObject* panel) {
  const Ref<GameObject> p(panel);
  b->onClick.AddListener([p] {
    if (GameObject* o = p.get()) o->SetActive(false);
  });
}

void ShowOnClick(Button* b, GameObject* panel) {
  const Ref<GameObject> p(panel);
  b->onClick.AddListener([p] {
    if (GameObject* o = p.get()) o->SetActive(true);
  });
}

// The options: quality, steering, erase all, restart and the garage. Opening pauses game time.
GameObject* OptionsPanel(GameObject* canvas, Manager* options) {
  GameObject* panel = ui::FullPanel(canvas, "Options panel", kShade);
  GameObject* card =
      ui::Box(panel, "OptionsCard", kCentre, {0, 0}, {900, 560}, Rgba::FromBytes(20, 40, 70, 240), "rounded");
  ui::Label(card, "OptionsTitle", "OPTIONS", {0.5f, 1.0f}, {0, -45}, {600, 60}, 44, kGold);

  ui::Label(card, "QualityCaption", "Quality", {0.5f, 1.0f}, {-330, -115}, {200, 40}, 28, Rgba::White());
  options->qualityText = ui::Label(card, "QualityText", "", {0.5f, 1.0f}, {330, -115}, {200, 40}, 28, kGold);
  const int levels = QualitySettings::count();
  for (int i = 0; i < levels; ++i) {
    // Centres the row whatever the number of levels: 130 wide buttons at a step of 140. Three
    // levels give x = -140, 0 and 140, one gives 0. Six reach from -415 to 415 inside the 900 wide
    // card; a seventh would stick out.
    const float x = -70.0f * static_cast<float>(levels - 1) + 140.0f * static_cast<float>(i);
    Btn(card, "Quality" + std::to_string(i), QualitySettings::names()[static_cast<size_t>(i)], {x, 115},
        {130, 56}, kBlue, options, "SetQuality", {Value(i)});
  }

  ui::Label(card, "SteeringCaption", "Steering", {0.5f, 1.0f}, {-330, -245}, {200, 40}, 28, Rgba::White());
  Btn(card, "TouchButton", "Touch", {-60, 20}, {220, 60}, kBlue, options, "useTouchControls");
  Btn(card, "TiltButton", "Tilt", {180, 20}, {220, 60}, kBlue, options, "useTiltControls");
  options->steeringText =
      ui::Label(card, "SteeringText", "", {0.5f, 1.0f}, {380, -245}, {120, 40}, 28, kGold);

  options->bestDistanceText =
      ui::Label(card, "BestDistance", "", {0.5f, 0.5f}, {0, -50}, {600, 40}, 26, Rgba::White());

  Btn(card, "RestartButton", "Restart", {-300, -130}, {240, 64}, kGreen, options, "restart");
  Btn(card, "GarageButton", "Garage", {0, -130}, {240, 64}, kGreen, options, "garage");
  Btn(card, "EraseButton", "Erase all", {300, -130}, {240, 64}, kRed, options, "DeleteProgress");
  // Resume needs two handlers: closeOptionsPanel informs the manager, and HideOnClick hides the
  // panel, which is not handed to the manager here.
  Button* resume =
      Btn(card, "ResumeButton", "Resume", {0, -220}, {280, 64}, kGrey, options, "closeOptionsPanel");
  HideOnClick(resume, panel);

  // The rewarded option's place: hidden until an offer uses it, its timer full.
  GameObject* ad = ui::Box(card, "ad option", {1.0f, 1.0f}, {-70, -50}, {90, 90}, kCard, "icon:video");
  GameObject* timer =
      ui::Box(ad, "Ad option timer", kCentre, {0, 0}, {90, 90}, Rgba::FromBytes(250, 190, 40, 90), "circle");
  Image* fill = timer->GetComponent<Image>();
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  panel->SetActive(false);
  return panel;
}

}  // namespace

// Returns the canvas and the menu panel in Parts. Overlays reads both, so this must run first.
Parts CarMenu(GameObject* canvas, garage* g) {
  Parts parts;
  parts.canvas = canvas;
  GameObject* menu = ui::FullPanel(canvas, "car menu", Rgba::Clear());
  parts.carMenu = menu;
  ui::Label(menu, "car name", "", {0.5f, 1.0f}, {0, -60}, {700, 70}, 52, kGold)->alignment =
      TextAnchor::MiddleCenter;
  GameObject* purse = ui::Box(menu, "CoinsBox", {1.0f, 1.0f}, {-150, -55}, {240, 60}, kCard, "rounded");
  ui::Box(purse, "CoinIcon", {0.0f, 0.5f}, {34, 0}, {40, 40}, kGold, "coin");
  ui::Label(purse, "coins", "", kCentre, {20, 0}, {160, 50}, 34, kGold);

  Btn(menu, "Left", "<", {-500, 40}, {100, 100}, kBlue, g, "changeSelected", {Value(-1)});
  Btn(menu, "Right", ">", {500, 40}, {100, 100}, kBlue, g, "changeSelected", {Value(1)});

  ui::Label(menu, "SpeedCaption", "Top speed", {0.0f, 0.0f}, {140, 150}, {200, 36}, 26, Rgba::White());
  Slider* speed = ui::MakeSlider(menu, "SpeedSlider", {0.0f, 0.0f}, {170, 110}, {260, 22});
  // A gauge, not a control: whole steps up to 10, with interactable off so that the player cannot
  // drag it. The garage reaches it through speedSlider.
  speed->SetMaxValue(10.0f);
  speed->SetWholeNumbers(true);
  speed->interactable = false;
  g->speedSlider = speed;

  GameObject* lock = ui::Box(menu, "locked car panel", kCentre, {0, -210}, {380, 150}, kCard, "rounded");
  ui::Box(lock, "LockIcon", {0.0f, 1.0f}, {44, -38}, {40, 40}, Rgba::White(), "icon:lock");
  ui::Box(lock, "PriceCoin", {0.5f, 1.0f}, {-70, -38}, {36, 36}, kGold, "coin");
  ui::Label(lock, "car price", "", {0.5f, 1.0f}, {20, -38}, {160, 50}, 34, kGold);
  // Calls buyCar, not buy: buy belongs to the Yes button of the "Buy warning" panel in Overlays.
  Btn(lock, "BuyCarButton", "Buy", {0, -30}, {240, 60}, kGold, g, "buyCar");

  Btn(menu, "RaceButton", "Race", {480, -260}, {240, 76}, kGreen, g, "race");
  return parts;
}

// The location panel, the purchase warning and the start panel are left active here, while
// OptionsPanel hides its own. Before hiding one of them here, check that the lookup by name still
// finds an inactive object.
void Overlays(Parts& parts, garage* g, Manager* options) {
  GameObject* canvas = parts.canvas;
  GameObject* menu = parts.carMenu;
  // Where to drive: the endless run or back to the menu.
  GameObject* location = ui::FullPanel(canvas, "location panel", kShade);
  GameObject* where = ui::Box(location, "LocationCard", kCentre, {0, 0}, {640, 340},
                              Rgba::FromBytes(20, 40, 70, 240), "rounded");
  ui::Label(where, "LocationTitle", "WHERE TO?", {0.5f, 1.0f}, {0, -50}, {600, 60}, 44, kGold);
  // The scene name is wrapped in std::string because a bare literal is a pointer, and a pointer
  // converts to bool in preference to std::string where a type accepts both.
  Btn(where, "EndlessButton", "Endless road", {0, 20}, {320, 66}, kGreen, g, "openScene",
      {Value(std::string("Endless"))});
  Btn(where, "MainMenuButton", "Main menu", {0, -60}, {320, 66}, kBlue, g, "openScene",
      {Value(std::string("MainMenuScene"))});
  Btn(where, "LocationBackButton", "Back", {0, -140}, {200, 56}, kGrey, g, "back");

  // The purchase confirmation.
  GameObject* warning = ui::FullPanel(canvas, "Buy warning", kShade);
  GameObject* ask = ui::Box(warning, "BuyWarningCard", kCentre, {0, 0}, {560, 260},
                            Rgba::FromBytes(20, 40, 70, 240), "rounded");
  ui::Label(ask, "BuyWarningText", "Buy this car?", {0.5f, 1.0f}, {0, -60}, {520, 60}, 40, Rgba::White());
  Btn(ask, "BuyYesButton", "Yes", {-120, -50}, {200, 64}, kGreen, g, "buy");
  Btn(ask, "BuyNoButton", "No", {120, -50}, {200, 64}, kGrey, g, "cancel");

  // No text yet. The CanvasGroup lets the label fade as a whole, as on the start panel below.
  Text* label = ui::Label(canvas, "New car label", "", kCentre, {0, 150}, {800, 70}, 48, kGold);
  label->alignment = TextAnchor::MiddleCenter;
  label->gameObject().AddComponent<CanvasGroup>();

  GameObject* optionsPanel = OptionsPanel(canvas, options);
  // Made without Btn because it hangs from the top left corner, and Btn anchors at the centre. As
  // the counterpart of Resume it has two handlers: one for the manager and one that shows the
  // panel, which therefore has to exist already.
  Button* open = ui::MakeButton(menu, "OptionsButton", "Options", {0.0f, 1.0f}, {120, -55}, {200, 60}, kGrey);
  open->onClick.AddCall(options, "openOptionsPanel");
  ShowOnClick(open, optionsPanel);

  // The first thing shown: a title over the garage, which fades out on Play.
  GameObject* start = ui::FullPanel(canvas, "Start panel", Rgba::FromBytes(10, 14, 24, 235));
  // The group sits on the outer panel, so a fade takes the title and the buttons in the content
  // child along. The content is an object of its own and can be switched off apart from the
  // backdrop.
  start->AddComponent<CanvasGroup>();
  GameObject* content = ui::FullPanel(start, "start panel content", Rgba::Clear());
  ui::Label(content, "StartTitle", "GARAGE", kCentre, {0, 120}, {800, 110}, 88, kGold)->alignment =
      TextAnchor::MiddleCenter;
  Btn(content, "PlayButton", "Play", {0, -20}, {320, 84}, kGreen, g, "play");
  Btn(content, "QuitButton", "Quit", {0, -130}, {240, 64}, kRed, g, "quit");
}

}  // namespace rk::garage_ui
