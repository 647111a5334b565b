// Scene 2's rickshaw templates, driving view, panels and intros, wired to the career manager.
#include <string>

#include "ads/interstital_ads_level_win.h"
#include "ads/native_banner.h"
#include "ads/watch_video.h"
#include "career/gameplay_manager.h"
#include "career/player_handler.h"
#include "frontend/back_key.h"
#include "frontend/cutscene.h"
#include "frontend/rate_us.h"
#include "platform/anim/timeline.h"
#include "platform/audio/audio_source.h"
#include "platform/controls/panel_focus.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/career_scene.h"
#include "scenes/career_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "scenes/ui_builder.h"

namespace rk::career_scene {
namespace {

// Builds what the player drives and sees in scene 2: rickshaw templates, the canvas with the
// driving view and its panels, and the intro cards. The builders create objects mostly switched
// off and store references to them in the career manager, which decides when they appear. Control
// flows back through the buttons, which call operations on the manager or a helper component by
// name, or run a small lambda. The intros lead into the game by calling the manager's
// StartGameplay. The manager and the template store therefore have to outlive whatever is wired to
// them here.
constexpr glm::vec4 kTyre{0.08f, 0.08f, 0.08f, 1.0f};
constexpr glm::vec4 kRoof{0.98f, 0.82f, 0.15f, 1.0f};
constexpr glm::vec4 kRider{0.45f, 0.35f, 0.30f, 1.0f};
constexpr glm::vec4 kMarker{1.0f, 0.85f, 0.10f, 1.0f};  // the rickshaw on the minimap
// The showroom's three rickshaws, by "SelectedPlayer".
constexpr glm::vec4 kBodies[3] = {
    {0.15f, 0.55f, 0.25f, 1.0f}, {0.15f, 0.35f, 0.75f, 1.0f}, {0.75f, 0.20f, 0.20f, 1.0f}};

const Rgba kPanel{0.05f, 0.06f, 0.10f, 0.85f};
const Rgba kButton{0.95f, 0.65f, 0.10f, 1.0f};
const Rgba kWhite = Rgba::White();

// Uses Engine::current() because a template's build function is handed the root object and no
// engine. The position is relative to the root.
GameObject* Child(GameObject& root, const std::string& name, glm::vec3 local, bool active = true) {
  GameObject* o = Engine::current().CreateObject(name, &root.transform());
  o->transform().setLocalPosition(local);
  o->SetActive(active);
  return o;
}

// The drawn rickshaw, placed at the vehicle's interpolated pose each frame.
GameObject* Body(int index) {
  GameObject* body = Engine::current().CreateObject("RickshawBody");
  shapes::Part(body, "Cabin", MeshShape::Box, {0, 0.55f, -0.25f}, {1.3f, 1.3f, 1.7f}, kBodies[index]);
  shapes::Part(body, "Roof", MeshShape::Box, {0, 1.25f, -0.2f}, {1.4f, 0.1f, 2.0f}, kRoof);
  shapes::Part(body, "Nose", MeshShape::Box, {0, 0.2f, 0.85f}, {0.7f, 0.7f, 0.7f}, kBodies[index]);
  shapes::Part(body, "FrontWheel", MeshShape::Box, {0, -0.33f, 1.05f}, {0.18f, 0.64f, 0.64f}, kTyre);
  shapes::Part(body, "RearWheelLeft", MeshShape::Box, {-0.62f, -0.33f, -0.85f}, {0.18f, 0.64f, 0.64f}, kTyre);
  shapes::Part(body, "RearWheelRight", MeshShape::Box, {0.62f, -0.33f, -0.85f}, {0.18f, 0.64f, 0.64f}, kTyre);
  return body;
}

// Returns a name and a build function that fills in a given root; no object is made until that
// function runs. `index` is captured by value because the function outlives this call. The name
// counts from 1, so index 0 is "Rickshaw1".
ObjectTemplate Rickshaw(int index) {
  return {
      "Rickshaw" + std::to_string(index + 1), [index](GameObject& root) {
        root.tag = "Player";
        // The box reaches 0.4 m below the origin, while the drawn wheels go down to -0.33 - 0.32 =
        // -0.65 m, so the wheels hang below the collision shape.
        root.AddComponent<BoxCollider>()->size = {1.3f, 0.8f, 2.4f};
        auto* rb = root.AddComponent<Rigidbody>();
        rb->mass = 400.0f;
        rb->angularDrag = 0.5f;
        auto* v = root.AddComponent<Vehicle>();
        // The body is made inside the build function, so two rickshaws from one template do not
        // share a drawn body.
        v->visual = Body(index);
        auto* h = root.AddComponent<PlayerHandlerCarear>();
        // The driver and the two dummies begin hidden; the handler holds references to them so
        // that they can be shown later.
        h->driver = Child(root, "Driver", {0, 0.6f, 0.3f}, false);
        shapes::Part(h->driver.get(), "DriverMesh", MeshShape::Box, {0, 0, 0}, {0.4f, 0.8f, 0.3f}, kRider);
        h->Dummy1 = Child(root, "Dummy1", {-0.3f, 0.5f, -0.6f}, false);
        h->Dummy2 = Child(root, "Dummy2", {0.3f, 0.5f, -0.6f}, false);
        GameObject* sit = Child(root, "SitTrigger", {-0.9f, 0.5f, -0.4f});
        sit->tag = "Sit";
        auto* seat = sit->AddComponent<BoxCollider>();
        // Spans x from -1.4 to -0.4, while the body's side is at -0.65, so the trigger sticks out
        // 0.75 m on that side for someone standing beside the rickshaw.
        seat->size = {1.0f, 1.5f, 1.2f};
        seat->isTrigger = true;
        h->SitAnimTrigger = sit;
        // Same side and same distance along the body as the seat trigger, but lower down.
        h->ExitPoint = Child(root, "ExitPoint", {-0.9f, -0.85f, -0.4f});
        h->smoke = Child(root, "Smoke", {0, 1.0f, 1.0f}, false);
        // The rickshaw as the minimap shows it: a bright pointer well above the roofs, nose ahead.
        GameObject* marker = Child(root, "MinimapMarker", {0, 20.0f, 0});
        marker->layer = layers::kMinimap;
        // A layer belongs to a single object, so setting it on the parent is not enough: both
        // drawn parts need it too, or the driving view, which masks out the minimap layer, would
        // show them.
        shapes::Part(marker, "MinimapMarkerBody", MeshShape::Box, {0, 0, 0}, {5.0f, 0.3f, 6.0f}, kMarker)
            ->gameObject()
            .layer = layers::kMinimap;
        // Runs from 4.2 - 1.2 = 3 to 5.4 m, starting exactly where the body part ends, so the two
        // read as one pointer.
        shapes::Part(marker, "MinimapMarkerNose", MeshShape::Box, {0, 0, 4.2f}, {2.0f, 0.3f, 2.4f}, kMarker)
            ->gameObject()
            .layer = layers::kMinimap;
        auto* danger = root.AddComponent<AudioSource>();
        danger->loop = true;
        // Off from the start; the handler keeps the reference it needs to switch the looping sound
        // on.
        danger->setEnabled(false);
        h->danger = danger;
      }};
}

// A hold button of the driving controls: press and release call the controls' operations.
void HoldButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                glm::vec2 pos, VehicleControls* controls, const char* down, const char* up) {
  Button* b = ui::MakeButton(parent, name, label, anchor, pos, {150, 150}, {1, 1, 1, 0.35f});
  auto* hold = b->gameObject().AddComponent<EventTrigger>();
  hold->onPointerDown.AddCall(controls, down);
  hold->onPointerUp.AddCall(controls, up);
}

// Wires a click to an operation named by a string and hands the same button back, so creation and
// wiring fit in one expression and the result can still be stored.
Button* Bind(Button* b, Component* target, const char* op, std::vector<Value> args = {}) {
  b->onClick.AddCall(target, op, std::move(args));
  return b;
}

}  // namespace

// The list order is the "SelectedPlayer" number. The manager keeps plain pointers, which stay
// valid while more templates are added because the store is a deque, and adding at its end does
// not move the elements already there.
void AddRickshawTemplates(GameplayManger& m, CareerTemplates& templates) {
  for (int i = 0; i < 3; ++i) m.Player_Rikshaws.push_back(templates.Add(Rickshaw(i)));
}

void BuildCareerUi(Engine& e, GameplayManger& m) {
  GameObject* canvas = ui::Canvas(e, "CareerCanvas", 5);
  // The scene must already contain an object named "VehicleControls" with that component when this
  // runs, since the result is used without a check.
  auto* controls = e.Find("VehicleControls")->GetComponent<VehicleControls>();

  // Driving view.
  GameObject* bars = ui::Box(canvas, "Bars", {0, 1}, {190, -60}, {340, 90}, {0, 0, 0, 0});
  bars->SetActive(false);
  ui::Label(bars, "HealthLabel", "HEALTH", {0, 1}, {40, -20}, {80, 24}, 16, kWhite);
  m.HealthBar = ui::MakeSlider(bars, "HealthBar", {0, 1}, {200, -20}, {220, 20});
  ui::Label(bars, "FuelLabel", "FUEL", {0, 1}, {40, -60}, {80, 24}, 16, kWhite);
  m.FuelBar = ui::MakeSlider(bars, "FuelBar", {0, 1}, {200, -60}, {220, 20});
  // Both bars count from 0 to 100 and start full. The maximum goes in first, so the value is set
  // against the range it belongs to.
  for (Slider* s : {m.HealthBar.get(), m.FuelBar.get()}) {
    s->SetMaxValue(100.0f);
    s->SetValue(100.0f);
  }
  m.Gameplaycoinstext =
      ui::Label(canvas, "Gameplaycoinstext", "0", {1, 1}, {-120, -40}, {200, 40}, 28, kWhite);
  m.levelno = ui::Label(canvas, "levelno", "1", {0.5f, 1}, {0, -30}, {200, 40}, 26, kWhite);
  GameObject* note = ui::Box(canvas, "Notification", {0.5f, 1}, {0, -100}, {700, 60}, kPanel);
  note->SetActive(false);
  m.Notification = note;
  m.Instruction = ui::Label(note, "Instruction", "", {0.5f, 0.5f}, {0, 0}, {680, 50}, 22, kWhite);
  // The texts carry no key but their position, so inserting or reordering entries changes which
  // message a given index shows.
  m.InstructionText = {"Start the engine and pick up your passengers",
                       "Free ride: pick up and drop your passengers",
                       "Your rickshaw broke down: drive to the repair shop", "Repairing..."};
  // The manager gets the label's object rather than its Text, so the whole notice can be switched
  // on and off.
  m.Challan =
      &ui::Label(canvas, "Challan", "CHALLAN -10", {0.5f, 0.5f}, {0, 140}, {400, 60}, 36, {1, 0.2f, 0.2f, 1})
           ->gameObject();
  m.Challan->SetActive(false);

  // The box is 1280 wide and centred at x = 640, so its right edge lies at 1280. Brake and gas are
  // anchored to that edge: gas sits at 1280 - 110 = 1170.
  GameObject* buttons = ui::Box(canvas, "ControlButtons", {0, 0}, {640, 110}, {1280, 220}, {0, 0, 0, 0});
  buttons->SetActive(false);
  m.ControlButtons = buttons;
  // The manager and the vehicle controls refer to the same object, so hiding it from one side is
  // seen by the other.
  controls->buttons = buttons;
  HoldButton(buttons, career_ui::kLeft, "<", {0, 0}, {110, 110}, controls, "LeftDown", "LeftUp");
  HoldButton(buttons, career_ui::kRight, ">", {0, 0}, {280, 110}, controls, "RightDown", "RightUp");
  HoldButton(buttons, career_ui::kBrake, "BRAKE", {1, 0}, {-280, 110}, controls, "BrakeDown", "BrakeUp");
  HoldButton(buttons, career_ui::kGas, "GAS", {1, 0}, {-110, 110}, controls, "GasDown", "GasUp");
  Bind(ui::MakeButton(canvas, "PauseButton", "II", {1, 1}, {-50, -110}, {70, 70}, kButton), &m, "paused");
  // The horn sounds while its button is held: Horn(true) on the press draws a horn, HornOff(false) on the
  // release switches the same one off again.
  auto* horn = ui::MakeButton(canvas, career_ui::kHorn, "HORN", {1, 0}, {-450, 90}, {110, 80}, kButton)
                   ->gameObject()
                   .AddComponent<EventTrigger>();
  horn->onPointerDown.AddCall(&m, "Horn", {Value(true)});
  horn->onPointerUp.AddCall(&m, "HornOff", {Value(false)});

  GameObject* prompt = ui::FullPanel(canvas, "StarEngine", {0, 0, 0, 0});
  prompt->SetActive(false);
  // Each panel below opens with its first control focused: with a pad, A presses it at once.
  prompt->AddComponent<PanelFocus>();
  m.StarEngine = prompt;
  Button* start = ui::MakeButton(prompt, "StartEngineButton", "START ENGINE", {0.5f, 0.5f}, {0, -120},
                                 {320, 90}, kButton);
  // The vehicle is looked up at the click, not here, because the rickshaw is spawned later from a
  // template. OnclickStart runs and the prompt closes even when there is no vehicle.
  start->onClick.AddListener([&m, prompt] {
    if (Vehicle* v = m.vehicle()) v->StartEngine();
    m.OnclickStart();
    prompt->SetActive(false);
  });

  // Fades sit under the panels and darken the view without taking the pointer.
  const auto fader = [&](const std::string& name) {
    GameObject* f = ui::FullPanel(canvas, name, {0, 0, 0, 0.6f});
    if (auto* g = f->GetComponent<Image>()) g->raycastTarget = false;
    f->SetActive(false);
    return f;
  };
  m.Startfader = fader("Startfader");
  m.fadein = fader("fadein");
  // The fader shows for a moment at each start and stop.
  auto* fade = m.Startfader->AddComponent<GeneralScript>();
  // Half a second after being switched on the fader hides itself, so whoever shows it need not
  // switch it off. The listener holds a Ref instead of a pointer because it runs later, when the
  // object may be gone.
  fade->enableEventWait = 0.5f;
  fade->enableEvents.AddListener([f = Ref<GameObject>(m.Startfader.get())] {
    if (GameObject* o = f.get()) o->SetActive(false);
  });

  // Panels.
  const auto panel = [&](const std::string& name, const std::string& title) {
    GameObject* p = ui::FullPanel(canvas, name, kPanel);
    ui::Label(p, name + "Title", title, {0.5f, 0.5f}, {0, 200}, {800, 80}, 44, kWhite);
    p->SetActive(false);
    return p;
  };
  GameObject* pause = panel("Pause", "PAUSED");
  pause->AddComponent<PanelFocus>();
  pause->AddComponent<NativeBanner>();
  m.Pause = pause;
  Bind(ui::MakeButton(pause, "ResumeButton", "RESUME", {0.5f, 0.5f}, {0, 40}, {300, 80}, kButton), &m,
       "Resume");
  Bind(ui::MakeButton(pause, "RestartButton", "RESTART", {0.5f, 0.5f}, {0, -60}, {300, 80}, kButton), &m,
       "Restart");
  Bind(ui::MakeButton(pause, "HomeButton", "HOME", {0.5f, 0.5f}, {0, -160}, {300, 80}, kButton), &m, "Home");
  // The number passed to Switchcontrol, 0 for touch and 1 for tilt, is also the button's index in
  // controlbtn. The buttons are centred at -80 and 80 and are 150 wide, which leaves a gap of 10
  // between them.
  for (int i = 0; i < 2; ++i)
    m.controlbtn.push_back(Bind(
        ui::MakeButton(pause, i == 0 ? "TouchButton" : "TiltButton", i == 0 ? "TOUCH" : "TILT", {0.5f, 0.5f},
                       {-80.0f + 160.0f * static_cast<float>(i), -260}, {150, 60}, kButton),
        &m, "Switchcontrol", {Value(i)}));

  GameObject* failed = panel("Failed", "LEVEL FAILED");
  failed->AddComponent<PanelFocus>();
  m.Failed = failed;
  Button* failed_restart = Bind(ui::MakeButton(failed, "FailedRestartButton", "RESTART", {0.5f, 0.5f},
                                               {-170, -100}, {300, 80}, kButton),
                                &m, "Restart");
  Button* failed_home =
      Bind(ui::MakeButton(failed, "FailedHomeButton", "HOME", {0.5f, 0.5f}, {170, -100}, {300, 80}, kButton),
           &m, "Home");
  // The failure panel runs the level-end ad break (its buttons locked meanwhile) and shows the
  // native-style banner while it is open.
  auto* level_end = failed->AddComponent<InterstitalAdsLevelWin>();
  // A button added to this panel later has to be listed here too if it is to be locked during the
  // ad.
  level_end->btns = {failed_restart, failed_home};
  failed->AddComponent<NativeBanner>();

  // A clear holder for two panels that can be shown in turn. Their child numbers come from the
  // order of creation, so nothing may be created under it ahead of them, and the two must not be
  // swapped.
  GameObject* complete = ui::FullPanel(canvas, "Complete", {0, 0, 0, 0});
  complete->SetActive(false);
  m.Complete = complete;
  GameObject* results = ui::FullPanel(complete, "Results", kPanel);  // child 0
  results->SetActive(false);
  results->AddComponent<PanelFocus>();
  GameObject* first = ui::FullPanel(complete, "LevelComplete", kPanel);  // child 1
  first->SetActive(false);
  ui::Label(first, "CompleteTitle", "LEVEL COMPLETE", {0.5f, 0.5f}, {0, 0}, {800, 80}, 52, kWhite);
  ui::Label(results, "ResultsTitle", "RESULTS", {0.5f, 0.5f}, {0, 220}, {800, 70}, 44, kWhite);
  m.Todayreward = ui::Label(results, "Todayreward", "$ 0", {0.5f, 0.5f}, {0, 110}, {400, 60}, 36, kWhite);
  m.TotalCois = ui::Label(results, "TotalCois", "0", {0.5f, 0.5f}, {0, 40}, {400, 60}, 30, kWhite);
  m.PassengerText = ui::Label(results, "PassengerText", "0", {0.5f, 0.5f}, {0, -30}, {400, 60}, 30, kWhite);
  GameObject* coin = ui::Box(results, "CompCoin", {0.5f, 0.5f}, {-180, 110}, {50, 50}, kButton);
  coin->SetActive(false);
  m.CompCoin = coin;
  Bind(ui::MakeButton(results, "NextButton", "NEXT", {0.5f, 0.5f}, {170, -160}, {300, 80}, kButton), &m,
       "Next");
  Bind(ui::MakeButton(results, "CompleteHomeButton", "HOME", {0.5f, 0.5f}, {-170, -160}, {300, 80}, kButton),
       &m, "Home");

  GameObject* rate = panel("rateus", "RATE US");
  rate->AddComponent<PanelFocus>();
  m.rateus = rate;
  auto* prompt_rate = rate->AddComponent<rate_us>();
  // Five stars, 120 apart, from x = -240 to 240. Star i of the list reports i + 1, so Click_star
  // receives 1 to 5 while Stars is indexed from 0.
  for (int i = 0; i < 5; ++i) {
    Button* star = ui::MakeButton(rate, "Star" + std::to_string(i + 1) + "Button", "*", {0.5f, 0.5f},
                                  {-240.0f + 120.0f * static_cast<float>(i), 40}, {100, 100}, kButton);
    // A smaller white box on top of the star marks it as chosen. It is a child of the button, and
    // the list below stores the button's object, so the mark is reached through its parent.
    ui::Box(&star->gameObject(), "Lit", {0.5f, 0.5f}, {0, 0}, {60, 60}, kWhite)->SetActive(false);
    prompt_rate->Stars.push_back(&star->gameObject());
    Bind(star, prompt_rate, "Click_star", {Value(i + 1)});
  }
  Bind(ui::MakeButton(rate, "RateButton", "RATE", {0.5f, 0.5f}, {0, -120}, {300, 80}, kButton), prompt_rate,
       "Click_Rate");
  prompt_rate->thanks_panel =
      &ui::Label(rate, "Thanks", "THANK YOU!", {0.5f, 0.5f}, {0, -220}, {400, 60}, 30, kWhite)->gameObject();
  prompt_rate->thanks_panel->SetActive(false);

  GameObject* fuel = panel("FuelPanel", "OUT OF FUEL");
  fuel->AddComponent<PanelFocus>();
  m.FuelPanel = fuel;
  auto* give_up = fuel->AddComponent<FailFreemode>();
  // Giving up goes to the FailFreemode component on this panel, not to the manager like most other
  // buttons.
  Bind(ui::MakeButton(fuel, "GiveUpButton", "GIVE UP", {0.5f, 0.5f}, {-170, -100}, {300, 80}, kButton),
       give_up, "LevelFail");
  // Fuel for a rewarded ad: the reward runs only when the viewer earned it.
  ui::MakeButton(fuel, "FuelVideoButton", "FREE FUEL", {0.5f, 0.5f}, {170, -100}, {300, 80}, kButton)
      ->gameObject()
      .AddComponent<WatchVideo>()
      ->RewadFunction.AddCall(&m, "Rewardfuel");
  // Not to be confused with FuelPanel above: this one is a plain notice in the middle of the view,
  // with nothing to press and therefore no PanelFocus.
  GameObject* refuel = ui::Box(canvas, "FuelPanel_fuelstation", {0.5f, 0.5f}, {0, 0}, {500, 100}, kPanel);
  ui::Label(refuel, "RefuelText", "REFUELLING...", {0.5f, 0.5f}, {0, 0}, {480, 80}, 32, kWhite);
  refuel->SetActive(false);
  m.FuelPanel_fuelstation = refuel;

  m.loading = panel("loading", "LOADING...");
  // Escape: Resume on the pause panel, Pause while driving; the pause panel's Home leads back to the menu.
  AddBackKey(canvas, {"ResumeButton", "PauseButton"});
}

// Makes three hidden cards, one per caption, and adds them to TimeLines in the same order, so an
// index there selects the matching text.
void BuildIntros(Engine& e, GameplayManger& m) {
  const char* captions[3] = {"Namaste! Your first fare is waiting.", "Another busy day in the city.",
                             "Back on the road for another ride."};
  GameObject* canvas = ui::Canvas(e, "IntroCanvas", 10);
  for (int i = 0; i < 3; ++i) {
    GameObject* intro = ui::FullPanel(canvas, "Intro" + std::to_string(i + 1), {0, 0, 0, 0.25f});
    intro->SetActive(false);
    Text* caption = ui::Label(intro, "Caption", captions[i], {0.5f, 0}, {0, 120}, {1000, 60}, 30, kWhite);
    caption->gameObject().AddComponent<AudioSource>()->playOnAwake = false;
    caption->gameObject().AddComponent<TextTyper>()->startOnCreate = true;
    Button* skip = ui::MakeButton(intro, "SkipButton", "SKIP", {1, 1}, {-100, -60}, {160, 70}, kButton);
    skip->gameObject().AddComponent<skipOn>();
    auto* timeline = intro->AddComponent<Timeline>();
    // The lambda below is stored in both the timeline and the button, so it carries a Ref that can
    // be tested instead of a bare pointer.
    const Ref<GameObject> self = intro;
    // Shared ending for waiting and skipping. The card is hidden before the gameplay starts, and
    // since the timeline is a component of the card, hiding it also switches off the object the
    // timeline runs on.
    const auto finish = [&m, self] {
      if (GameObject* o = self.get()) o->SetActive(false);
      m.StartGameplay();
    };
    // Without a press on SKIP the card ends by itself after 5 seconds.
    timeline->AddSignal(5.0f, finish);
    skip->onClick.AddListener(finish);
    m.TimeLines.push_back(intro);
  }
}

}  // namespace rk::career_scene
