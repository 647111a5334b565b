/*
 * Builds the rickshaw showroom around one RikshawSelection. The entries give it prices and
 * figures, the 3D stage gives it the models, and the garage screen gives it the texts, bars and
 * buttons that it drives. Buttons call back into it by method name, so those strings have to match
 * what it answers to. The index of a rickshaw is the same in the paint table, the data file, the
 * entry list and the model list, which is what keeps a model beside its own figures.
 */
#include "scenes/menu_scene_showroom.h"

#include <string>

#include "ads/watch_video.h"
#include "frontend/rikshaw_selection.h"
#include "frontend/showroom_stage.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "scenes/endless_scene_shapes.h"
#include "scenes/menu_scene_data.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {

const Rgba kGold = Rgba::FromBytes(250, 190, 40);
const Rgba kGreen = Rgba::FromBytes(46, 160, 67);
const Rgba kBlue = Rgba::FromBytes(40, 110, 200);
const Rgba kCard = Rgba::FromBytes(0, 0, 0, 110);
const Rgba kBarBack = Rgba::FromBytes(255, 255, 255, 50);

// One rickshaw's look, picked by the number of its RickShawsID, so the rows of kPaints have to
// follow the order of that enum.
struct Paint {
  glm::vec4 body, roof;
  float length;  // of the body in metres
};

// Tuk-tuk yellow with a black hood, the auto-rickshaw green under a yellow hood, the e-rickshaw white and
// blue and a little longer (its battery sits under the bench).
const Paint kPaints[kRickshawCount] = {{{0.95f, 0.78f, 0.10f, 1.0f}, {0.10f, 0.10f, 0.10f, 1.0f}, 2.0f},
                                       {{0.10f, 0.55f, 0.25f, 1.0f}, {0.95f, 0.80f, 0.15f, 1.0f}, 2.2f},
                                       {{0.92f, 0.94f, 0.96f, 1.0f}, {0.15f, 0.40f, 0.85f, 1.0f}, 2.5f}};

// A rickshaw of primitives facing +z, standing on y = 0.
GameObject* Model(GameObject* parent, const std::string& name, const Paint& p) {
  GameObject* root = parent->engine().CreateObject(name, &parent->transform());
  const glm::vec4 dark{0.12f, 0.12f, 0.14f, 1.0f};
  // Front parts are placed from +half and rear parts from -half, so they follow the body's length.
  // A 2.0 m body has its pillars at z = 0.65 and -0.85, a 2.5 m one at 0.9 and -1.1.
  const float half = p.length * 0.5f;
  shapes::Part(root, "Body", MeshShape::Box, {0.0f, 0.75f, 0.0f}, {1.3f, 0.7f, p.length}, p.body);
  // Being 0.2 shorter and moved back by 0.1, the hood ends flush with the body's rear and stops
  // 0.2 short of its front.
  shapes::Part(root, "Hood", MeshShape::Box, {0.0f, 1.8f, -0.1f}, {1.4f, 0.1f, p.length - 0.2f}, p.roof);
  for (float x : {-0.6f, 0.6f})
    for (float z : {half - 0.35f, -half + 0.15f})
      shapes::Part(root, "Pillar", MeshShape::Box, {x, 1.4f, z}, {0.08f, 0.8f, 0.08f}, dark);
  shapes::Part(root, "Windscreen", MeshShape::Box, {0.0f, 1.4f, half - 0.3f}, {1.1f, 0.7f, 0.04f},
               {0.70f, 0.85f, 0.95f, 1.0f});
  shapes::Part(root, "Bench", MeshShape::Box, {0.0f, 1.2f, -half + 0.5f}, {1.1f, 0.2f, 0.7f},
               {0.55f, 0.12f, 0.10f, 1.0f});
  shapes::Part(root, "Headlight", MeshShape::Sphere, {0.0f, 0.95f, half + 0.02f}, {0.22f, 0.22f, 0.22f},
               {1.0f, 0.97f, 0.80f, 1.0f});
  // Three wheels: one in the middle at the front and a pair at the rear, just outside the 1.3 wide
  // body.
  const glm::vec3 wheels[] = {
      {0.0f, 0.3f, half - 0.25f}, {-0.72f, 0.3f, -half + 0.4f}, {0.72f, 0.3f, -half + 0.4f}};
  for (const glm::vec3& at : wheels) {
    MeshRenderer* w = shapes::Part(root, "Wheel", MeshShape::Cylinder, at, {0.6f, 0.1f, 0.6f}, dark);
    // The cylinder is thin along y, so it would lie flat like a coin. A quarter turn about z
    // points its axis along x, across the driving direction.
    w->transform().Rotate({0.0f, 0.0f, 90.0f});
  }
  return root;
}

// The 3D stage: the turntable with the rickshaws, a light and the camera that shows them. Off until the
// garage screen opens.
GameObject* Stage(Engine& e, const MenuSceneData& d, RikshawSelection* showroom) {
  GameObject* stage = e.CreateObject("Showroom3D");
  GameObject* cam = e.CreateObject("ShowroomCamera", &stage->transform());
  // Far enough back that the whole turntable and the hood stay in view between the browse buttons.
  cam->transform().setPosition({0.0f, 2.4f, -6.4f});
  // Over the 6.4 units to the table, a tilt of 13 degrees lowers the centre of the view by about
  // 1.5, from 2.4 to about 0.9, close to the middle of a rickshaw's body.
  cam->transform().setEulerAngles({13.0f, 0.0f, 0.0f});
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = 55.0f;
  c->farClipPlane = 60.0f;
  c->backgroundColor = {0.12f, 0.31f, 0.55f, 1.0f};  // the menu's sky
  GameObject* sun = e.CreateObject("ShowroomLight", &stage->transform());
  sun->transform().setEulerAngles({45.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.1f;

  // Left of the camera's axis, so the figures have the right half of the screen.
  GameObject* table = e.CreateObject("Turntable", &stage->transform());
  table->transform().setPosition({-1.75f, 0.0f, 0.0f});
  // The models are children of the table, so turning the table turns them along with the disc.
  table->AddComponent<Turntable>()->degreesPerSecond = d.turntableSpeed;
  shapes::Part(table, "TurntableDisc", MeshShape::Cylinder, {0.0f, 0.03f, 0.0f}, {3.4f, 0.03f, 3.4f},
               {0.35f, 0.35f, 0.40f, 1.0f});
  for (int i = 0; i < kRickshawCount; ++i) {
    const std::string name = RickShawsIDName(static_cast<RickShawsID>(i));
    GameObject* model = Model(table, name + "Model", kPaints[i]);
    // The wheels reach down to the model's own y = 0 (centre 0.3, diameter 0.6). The lift keeps
    // them from sinking into the disc, which is centred at 0.03.
    model->transform().setLocalPosition({0.0f, 0.06f, 0.0f});
    // The models all stand on the same spot and are left active here, so choosing the one to show
    // is up to the holder of this list. Its order is that of RickShawsID, the same as in _vehicle.
    showroom->RikhshawModels.emplace_back(model);
  }
  // Switching off the root takes the camera, the light and the table with it, so the stage goes on
  // and off as one piece.
  stage->SetActive(false);
  return stage;
}

// The showroom's entries: one object per rickshaw with its stats from the data file.
void Entries(Engine& e, const MenuSceneData& d, RikshawSelection* showroom) {
  for (int i = 0; i < kRickshawCount; ++i) {
    const RickshawData& r = d.rickshaws[i];
    const RickShawsID id = static_cast<RickShawsID>(i);
    GameObject* entry = e.CreateObject(RickShawsIDName(id), &showroom->transform());
    RikshawStats* s = entry->AddComponent<RikshawStats>();
    s->vehicleIdentifier = id;
    s->Price = r.Price;
    s->isFree = r.isFree;
    s->Speed = r.Speed;
    s->Grip = r.Grip;
    s->brake = r.brake;
    s->Accelration = r.Accelration;
    Rikshaw* rikshaw = entry->AddComponent<Rikshaw>();
    // The Rikshaw reaches its figures through this link, and only the Rikshaw goes into the list,
    // so leaving it out would cut the entry off from its price and stats.
    rikshaw->_RikshawStats = s;
    showroom->_vehicle.emplace_back(rikshaw);
  }
}

// One figure row: caption, a bar filled from the left, and the " %" text.
void StatRow(GameObject* panel, const std::string& name, const std::string& caption, float y, Ref<Text>& text,
             Ref<Image>& bar) {
  // The caption column is wide enough for "Acceleration" on one line.
  ui::Label(panel, name + "Label", caption, {0.0f, 1.0f}, {95, y}, {175, 36}, 24, Rgba::White());
  GameObject* back = ui::Box(panel, name + "BarBack", {0.0f, 1.0f}, {270, y}, {150, 18}, kBarBack);
  // Same size as the back and centred on it, so a full bar covers the back exactly.
  GameObject* fill = ui::Box(back, name + "Bar", {0.5f, 0.5f}, {0, 0}, {150, 18}, kGold);
  Image* image = fill->GetComponent<Image>();
  // A filled image shows a share of itself, so the bar can grow and shrink without its box being
  // resized.
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  // The row hands its bar and text back through the reference parameters, which are fields of the
  // showroom. That is how later changes of the figures reach these widgets.
  bar = image;
  text = ui::Label(panel, name + "Text", "", {0.0f, 1.0f}, {390, y}, {90, 36}, 24, kGold);
}

// Lays out the garage screen and stores in the showroom each widget that it has to change later.
// Widgets that never change, such as captions and icons, are not stored.
void GarageUi(GameObject* s, RikshawSelection* showroom) {
  ui::MakeButton(s, "PreviousButton", "<", {0.5f, 0.5f}, {-520, 20}, {90, 90}, kBlue)
      ->onClick.AddCall(showroom, "NegativeIncr");
  ui::MakeButton(s, "NextButton", ">", {0.5f, 0.5f}, {80, 20}, {90, 90}, kBlue)
      ->onClick.AddCall(showroom, "PositiveIncr");

  GameObject* panel = ui::Box(s, "StatsPanel", {0.5f, 0.5f}, {370, 40}, {440, 250}, kCard, "rounded");
  StatRow(panel, "Speed", "Speed", -40, showroom->Speed, showroom->SpeedBar);
  StatRow(panel, "Grip", "Grip", -95, showroom->Grip, showroom->GripBar);
  StatRow(panel, "Brake", "Brake", -150, showroom->Brake, showroom->BrakeBar);
  // The object names use the code's spelling "Accelration", while the caption shown to the player
  // has the usual one.
  StatRow(panel, "Accelration", "Acceleration", -205, showroom->Accelration, showroom->AccelrationBar);

  GameObject* price = ui::Box(s, "PriceLabel", {0.5f, 0.5f}, {-220, -190}, {240, 60}, kCard, "rounded");
  ui::Box(price, "PriceCoin", {0.0f, 0.5f}, {34, 0}, {36, 36}, kGold);
  showroom->Price = ui::Label(price, "PriceText", "", {0.5f, 0.5f}, {20, 0}, {170, 50}, 32, kGold);
  showroom->Coins = ui::Label(s, "GarageCoins", "", {1.0f, 1.0f}, {-120, -60}, {200, 50}, 36, kGold);
  ui::Box(s, "GarageCoinIcon", {1.0f, 1.0f}, {-205, -60}, {40, 40}, kGold, "coin");

  // Buy and Select share one position and size, and both start active. The showroom gets both
  // objects so that it can show the one that fits the current rickshaw.
  Button* buy = ui::MakeButton(s, "BuyButton", "Buy", {0.5f, 0.5f}, {370, -150}, {320, 70}, kGold);
  buy->onClick.AddCall(showroom, "OnClickBuy");
  showroom->Buy = &buy->gameObject();
  Button* select = ui::MakeButton(s, "SelectButton", "Select", {0.5f, 0.5f}, {370, -150}, {320, 70}, kGreen);
  select->onClick.AddCall(showroom, "SelectRikshaw");
  showroom->Select = &select->gameObject();
  Button* tryit = ui::MakeButton(s, "TryButton", "Try it (Ad)", {0.5f, 0.5f}, {370, -235}, {320, 60}, kBlue);
  // The try-out hangs on the reward of the WatchVideo component, not on the button's onClick, so a
  // click alone does not call TryThisRikshaw from here.
  tryit->gameObject().AddComponent<WatchVideo>()->RewadFunction.AddCall(showroom, "TryThisRikshaw");

  GameObject* congrats = ui::FullPanel(s, "CongratsPanel", Rgba::FromBytes(0, 0, 0, 170));
  GameObject* card = ui::Box(congrats, "CongratsCard", {0.5f, 0.5f}, {0, 0}, {520, 260}, kCard, "rounded");
  ui::Label(card, "CongratsTitle", "CONGRATULATIONS!", {0.5f, 1.0f}, {0, -50}, {500, 60}, 40, kGold);
  ui::Label(card, "CongratsText", "The rickshaw is yours. Select it to drive.", {0.5f, 0.5f}, {0, 0},
            {500, 40}, 24, Rgba::White());
  ui::MakeButton(card, "CongratsOkButton", "OK", {0.5f, 0.0f}, {0, 50}, {200, 60}, kGreen)
      ->onClick.AddCall(showroom, "CloseCongrats");
  // The panel is built complete and then hidden, so the showroom only has to switch it on. Its OK
  // button leads back to CloseCongrats.
  congrats->SetActive(false);
  showroom->congrats = congrats;
}

}  // namespace

// The RikshawSelection has to come first, because the three builders after it write into it. The
// garage and coin shop panels must be set although the struct defaults them to null: the garage
// panel is dereferenced here and the coin shop becomes a button's parent.
void BuildShowroom(Engine& e, const ShowroomScreens& screens, const MenuSceneData& d) {
  RikshawSelection* showroom = e.CreateObject("RikshawSelection")->AddComponent<RikshawSelection>();
  Entries(e, d, showroom);
  GameObject* stage = Stage(e, d, showroom);
  GarageUi(screens.garage, showroom);
  // Sits on the garage panel itself, since the stage and the backdrop have to change over when
  // that screen opens or closes.
  ShowroomStage* shown = screens.garage->AddComponent<ShowroomStage>();
  shown->stage = stage;
  shown->backdrop = screens.backdrop;

  // The coin shop's free coins: a rewarded video worth 200.
  ui::MakeButton(screens.coinShop, "FreeCoinsButton", "+200 Coins (Ad)", {0.5f, 0.5f}, {0, 0}, {360, 80},
                 kGreen)
      ->gameObject()
      .AddComponent<WatchVideo>()
      ->RewadFunction.AddCall(showroom, "GiveRewaredVideoRewards");
}

}  // namespace rk
