// Scene 1, "MainMenuScene": one canvas holding the fifteen menu screens, of which the screen controller
// shows one at a time, a back button that walks the history, the menu manager with its opponent search,
// the mode and level selection, the rickshaw showroom (menu_scene_showroom.cpp), and the daily reward (on an
// object of its own, active from the start, so that the menu can ask 2 s later whether a reward can be
// claimed).
#include <string>
#include <vector>

#include "ads/watch_video.h"
#include "frontend/daily_reward.h"
#include "frontend/level_selection.h"
#include "frontend/menu_manager.h"
#include "frontend/menu_screens_controller.h"
#include "frontend/offer_panel.h"
#include "platform/anim/tween.h"
#include "platform/core/data_file.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_navigation.h"
#include "scenes/menu_scene_controls.h"
#include "scenes/menu_scene_data.h"
#include "scenes/menu_scene_garage_rows.h"
#include "scenes/menu_scene_showroom.h"
#include "scenes/scene_builders.h"
#include "scenes/ui_builder.h"
#include "shell/audio_manager.h"

namespace rk {
namespace {

const Rgba kSky = Rgba::FromBytes(30, 80, 140);
const Rgba kGold = Rgba::FromBytes(250, 190, 40);
const Rgba kGreen = Rgba::FromBytes(46, 160, 67);
const Rgba kBlue = Rgba::FromBytes(40, 110, 200);
const Rgba kCard = Rgba::FromBytes(0, 0, 0, 110);
const Rgba kGrey = Rgba::FromBytes(90, 90, 90);

// What the build functions share while the scene is put together. It is a local of BuildMenuScene
// and owns nothing: the objects are created through the engine, and the pointers serve to bind
// them to one another. Screen needs `canvas` and `screens`, and the single screens also bind
// buttons to `manager` and `levels`, so all four must be set before the first screen is built.
struct Menu {
  Engine& e;
  GameObject* canvas = nullptr;
  MenuScreensController* screens = nullptr;
  MenuManager* manager = nullptr;
  LevelSelection* levels = nullptr;
};

// A screen: a full panel with a MenuScreen of its type and a title.
GameObject* Screen(Menu& m, const std::string& name, ScreenType type, const std::string& title) {
  GameObject* panel = ui::FullPanel(m.canvas, name, Rgba::FromBytes(0, 0, 0, 0));
  panel->AddComponent<MenuScreen>()->_ScreenType = type;
  ui::Label(panel, name + "Title", title, {0.5f, 1.0f}, {0, -70}, {900, 90}, 64, kGold);
  // Registers the screen with the controller. BuildMenuScene scans this list at the end, so a
  // panel made without Screen would not be found there.
  m.screens->_Screens.emplace_back(panel->GetComponent<MenuScreen>());
  return panel;
}

// The screen type travels as an int because the call's arguments are Values. The size is fixed at
// 320 x 70; buttons of another size are made directly with ui::MakeButton.
Button* OpenButton(Menu& m, GameObject* parent, const std::string& name, const std::string& label,
                   glm::vec2 pos, ScreenType to, Rgba color = kBlue) {
  Button* b = ui::MakeButton(parent, name, label, {0.5f, 0.5f}, pos, {320, 70}, color);
  b->onClick.AddCall(m.screens, "OpenScreens", {Value(static_cast<int>(to))});
  return b;
}

// An offer over the main menu: a title, a button that goes where the offer leads, and a close button.
GameObject* Offer(Menu& m, GameObject* screen, const std::string& name, const std::string& title,
                  const std::string& go_label, ScreenType to, Component* also = nullptr,
                  const std::string& also_op = {}) {
  GameObject* panel =
      ui::Box(screen, name, {0.5f, 0.5f}, {0, 0}, {620, 300}, Rgba::FromBytes(20, 40, 70, 235), "rounded");
  ui::Label(panel, name + "Title", title, {0.5f, 1.0f}, {0, -60}, {580, 60}, 40, kGold);
  const Ref<GameObject> self(panel);
  Button* go = OpenButton(m, panel, name + "Go", go_label, {-140, -60}, to, kGreen);
  // The go button collects up to three handlers: open the screen, run the extra operation if there
  // is one, and hide the offer. The race offer uses the extra one for PlayerSelect, which
  // OpenButton does not bind; RaceButton on the main menu adds the same call, so keep the two
  // alike.
  if (also) go->onClick.AddCall(also, also_op);
  go->onClick.AddListener([self] {
    if (GameObject* p = self.get()) p->SetActive(false);
  });
  ui::MakeButton(panel, name + "Close", "Later", {0.5f, 0.5f}, {140, -60}, {240, 70}, kGrey)
      ->onClick.AddListener([self] {
        if (GameObject* p = self.get()) p->SetActive(false);
      });
  panel->SetActive(false);
  return panel;
}

// Every third showing of the main menu opens the coin or the race offer a second later (the third, the
// showroom's, is opened only by its own callers).
void OfferPanels(Menu& m, GameObject* screen) {
  OfferPanel* offers = screen->AddComponent<OfferPanel>();
  // The position in the list tells the offers apart: coins 0, race 1, rickshaw 2. Put a new one at
  // the end, or the existing positions change their meaning.
  offers->offerPanel = {Offer(m, screen, "CoinOfferPanel", "200 FREE COINS", "Get", ScreenType::CoinsShop),
                        Offer(m, screen, "RaceOfferPanel", "RACE A RIVAL", "Race",
                              ScreenType::PlayerSelection, m.manager, "PlayerSelect"),
                        Offer(m, screen, "RickshawOfferPanel", "A NEW RICKSHAW", "Look", ScreenType::Garage)};
}

void MainMenuScreen(Menu& m, const MenuSceneData& d) {
  GameObject* s = Screen(m, "MainMenuScreen", ScreenType::MainMenu, "RICKSHAW");
  ui::MakeButton(s, "PlayButton", "Play", {0.5f, 0.5f}, {0, 90}, {320, 80}, kGreen)
      ->onClick.AddCall(m.manager, "Play");
  Button* race = OpenButton(m, s, "RaceButton", "Race", {0, 0}, ScreenType::PlayerSelection);
  race->onClick.AddCall(m.manager, "PlayerSelect");
  OpenButton(m, s, "DailyRewardButton", "Daily Reward", {-350, -90}, ScreenType::DailyRewards);
  OpenButton(m, s, "SettingsButton", "Settings", {0, -90}, ScreenType::Setting);
  // The rating address from menu.json goes along as the click's argument. MoreGame takes none,
  // because BuildMenuScene stores its address in the manager's moregamelink.
  ui::MakeButton(s, "RateButton", "Rate Us", {0.5f, 0.5f}, {350, -90}, {320, 70}, kBlue)
      ->onClick.AddCall(m.manager, "RateUs", {Value(d.rateUrl)});
  ui::MakeButton(s, "MoreGamesButton", "More Games", {0.5f, 0.5f}, {0, -180}, {320, 70}, kBlue)
      ->onClick.AddCall(m.manager, "MoreGame");
  OfferPanels(m, s);
}

void ModeScreen(Menu& m) {
  GameObject* s = Screen(m, "ModeScreen", ScreenType::ModeSelction, "CHOOSE A MODE");
  // Card 0 the career, card 1 the endless run (the guide's second stop), card 2 the free ride.
  Button* career = OpenButton(m, s, "CareerCard", "Career", {-380, 0}, ScreenType::LevelSelection, kGreen);
  career->onClick.AddCall(m.levels, "CareerMode");
  // Unlike the career card, this one and the free ride are not tied to a screen here; their clicks
  // go to LevelSelection alone, so they are made without OpenButton.
  Button* endless = ui::MakeButton(s, "EndlessCard", "Endless", {0.5f, 0.5f}, {0, 0}, {320, 70}, kGreen);
  endless->onClick.AddCall(m.levels, "Endlessmode");
  Button* free = ui::MakeButton(s, "FreeRideCard", "Free Ride", {0.5f, 0.5f}, {380, 0}, {320, 70}, kGreen);
  free->onClick.AddCall(m.levels, "Freemode");
  for (Button* card : {career, endless, free}) {
    Tween* pulse = card->gameObject().AddComponent<Tween>();
    // A nudge up to 1.08 times the size and back: two Yoyo loops of 0.4 s, 0.8 s in all. An odd
    // number of loops would leave the card enlarged. With autoplay off the pulse waits until it is
    // started.
    pulse->kind = TweenKind::Scale;
    pulse->endValue = {1.08f, 1.08f, 1.0f};
    pulse->duration = 0.4f;
    pulse->loops = 2;
    pulse->loopType = LoopType::Yoyo;
    pulse->autoplay = false;
    m.levels->ModeSelectonbtn.emplace_back(card);
  }
  ui::Label(s, "ModeGuide", "Play the career first, then try the endless run", {0.5f, 0.5f}, {0, -120},
            {900, 40}, 26, Rgba::White());
}

void LevelScreen(Menu& m, const MenuSceneData& d) {
  GameObject* s = Screen(m, "LevelScreen", ScreenType::LevelSelection, "CAREER");
  for (int i = 0; i < d.careerLevels; ++i) {
    const int level = i + 1;
    // Two rows of five, with columns 220 apart from -440 to 440. For i = 7 (level 8), 7 % 5 = 2
    // gives x = 0 in the lower row. MenuSceneData admits 1 to 10 levels, which is what the grid
    // holds: i = 10 would land on level 6.
    const glm::vec2 pos{-440.0f + 220.0f * static_cast<float>(i % 5), i < 5 ? 70.0f : -80.0f};
    Button* b = ui::MakeButton(s, "Level" + std::to_string(level), std::to_string(level), {0.5f, 0.5f}, pos,
                               {170, 120}, kBlue);
    GameObject* star = ui::Box(&b->gameObject(), "Level" + std::to_string(level) + "Star", {0.5f, 0.0f},
                               {0, 16}, {36, 36}, kGold);
    star->GetComponent<Image>()->sprite = "staroff";
    // The lock is as large as the button and is left active: this function builds each level alike
    // and does not look at the player's progress.
    GameObject* lock = ui::Box(&b->gameObject(), "Level" + std::to_string(level) + "Lock", {0.5f, 0.5f},
                               {0, 0}, {170, 120}, Rgba::FromBytes(0, 0, 0, 160));
    ui::Label(lock, "LockLabel", "LOCKED", {0.5f, 0.5f}, {0, 0}, {160, 40}, 24, Rgba::White());
    // The click passes the level number, counted from 1, while levelsbtn is indexed from 0: level
    // 4 is element 3. The buttons must therefore be added in level order.
    b->onClick.AddCall(m.levels, "OnClikLevel", {Value(level)});
    m.levels->levelsbtn.emplace_back(&b->gameObject());
  }
  Button* random =
      ui::MakeButton(s, "RandomLevelButton", "Random Level (Ad)", {0.5f, 0.5f}, {0, -220}, {360, 70}, kGreen);
  // PlayAnyLevel is bound to RewadFunction of the WatchVideo component, not to onClick, so nothing
  // bound here starts a level on the click itself.
  random->gameObject().AddComponent<WatchVideo>()->RewadFunction.AddCall(m.levels, "PlayAnyLevel");
}

void SettingScreen(Menu& m) {
  GameObject* s = Screen(m, "SettingScreen", ScreenType::Setting, "SETTINGS");
  // The panel reaches from y = -110 to 110. AddControlSettings places its status line at 135, 36
  // high and so down to 117, which leaves 7 units: a panel higher than 234 would run into it.
  GameObject* box = ui::Box(s, "SettingsPanel", {0.5f, 0.5f}, {0, 0}, {560, 220}, kCard, "rounded");
  ui::Label(box, "MusicLabel", "Music", {0.0f, 0.5f}, {90, 45}, {140, 40}, 26, Rgba::White());
  Slider* music = ui::MakeSlider(box, "MusicSlider", {0.5f, 0.5f}, {60, 45}, {300, 24});
  ui::Label(box, "SfxLabel", "Sound", {0.0f, 0.5f}, {90, -45}, {140, 40}, 26, Rgba::White());
  Slider* sfx = ui::MakeSlider(box, "SfxSlider", {0.5f, 0.5f}, {60, -45}, {300, 24});
  AudioManager* am = m.e.CreateObject("AudioManager")->AddComponent<AudioManager>();
  am->mixer = &AudioMixer::main();
  // The first name is the parameter, the second the mixer group it controls. The parameter names
  // must match those in audioSettings below, which pair each slider with its volume.
  AudioMixer::main().ExposeGroupVolume("MusicVolume", "Music");
  AudioMixer::main().ExposeGroupVolume("SfxVolume", "SFX");
  am->MUSIC = music;
  am->SFX = sfx;
  am->audioSettings = {AudioSetting{music, "MusicVolume"}, AudioSetting{sfx, "SfxVolume"}};
  GarageSettingRows(s);
  AddControlSettings(s);
}

void ExitScreen(Menu& m) {
  GameObject* s = Screen(m, "ExitScreen", ScreenType::Exit, "LEAVE THE GAME?");
  ui::MakeButton(s, "QuitButton", "Quit", {0.5f, 0.5f}, {-180, 0}, {300, 80}, Rgba::FromBytes(200, 60, 50))
      ->onClick.AddCall(m.manager, "Exit");
  OpenButton(m, s, "StayButton", "Stay", {180, 0}, ScreenType::MainMenu, kGreen);
}

void SearchScreen(Menu& m, const MenuSceneData& d) {
  GameObject* s = Screen(m, "PlayerSelectionScreen", ScreenType::PlayerSelection, "FINDING AN OPPONENT");
  GameObject* line = ui::Box(s, "Searchline", {0.5f, 0.5f}, {-200, 60}, {60, 8}, kGold);
  // The line starts at x = -200 and the move is relative, so it ends at 200, sweeping evenly about
  // the centre. Each way takes 0.5 s, and -1 repeats it without end. Autoplay is off and the
  // object inactive, so the line has to be activated and the tween started before anything moves.
  Tween* sweep = line->AddComponent<Tween>();
  sweep->kind = TweenKind::LocalMove;
  sweep->endValue = {400.0f, 0.0f, 0.0f};
  sweep->relative = true;
  sweep->duration = 0.5f;
  sweep->loops = -1;
  sweep->loopType = LoopType::Yoyo;
  sweep->autoplay = false;
  line->SetActive(false);
  m.manager->Searchline = sweep;
  GameObject* picture = ui::Box(s, "PlayerImage", {0.5f, 0.5f}, {0, -40}, {160, 160}, kCard, "rounded");
  m.manager->PlayerImage = picture->GetComponent<Image>();
  m.manager->_PlayerName =
      ui::Label(s, "PlayerName", "", {0.5f, 0.5f}, {0, -150}, {500, 50}, 36, Rgba::White());
  // Name and picture go in together, so the same index in both lists is the same opponent.
  // PlayerName is the list of names, _PlayerName the label made above.
  for (const OpponentData& o : d.opponents) {
    m.manager->PlayerName.push_back(o.name);
    m.manager->Playersprites.push_back(o.sprite);
  }
}

void DailyRewardScreen(Menu& m, const MenuSceneData& d) {
  GameObject* s = Screen(m, "DailyRewardsScreen", ScreenType::DailyRewards, "DAILY REWARD");
  DailyReward* reward = m.e.CreateObject("DailyReward")->AddComponent<DailyReward>();
  reward->dailyRewardPanel = s;
  GameObject* content =
      ui::Box(s, "RewardsContent", {0.5f, 0.5f}, {0, 60}, {1120, 170}, Rgba::FromBytes(0, 0, 0, 0));
  for (size_t i = 0; i < d.rewards.size(); ++i) {
    const RewardDayData& day = d.rewards[i];
    const std::string slot_name = "Day" + std::to_string(i + 1);
    // Seven slots at a step of 160 are centred on the content: x = -480 for the first day, 0 for
    // the fourth, 480 for the seventh. Being 140 wide, they span -550 to 550 of the 1120
    // available. MenuSceneData insists on seven rewards; another number would need a new start
    // value.
    GameObject* slot = ui::Box(content, slot_name, {0.5f, 0.5f},
                               {-480.0f + 160.0f * static_cast<float>(i), 0}, {140, 160}, kCard, "rounded");
    ui::Label(slot, slot_name + "Label", day.dayDetails, {0.5f, 1.0f}, {0, -20}, {130, 30}, 22,
              Rgba::White());
    ui::Box(slot, slot_name + "Coin", {0.5f, 0.5f}, {0, 5}, {50, 50}, kGold);
    ui::Label(slot, slot_name + "Coins", std::to_string(day.coins), {0.5f, 0.0f}, {0, 22}, {130, 30}, 24,
              kGold);
    GameObject* mark =
        ui::Box(slot, slot_name + "Claimed", {0.5f, 0.5f}, {0, 0}, {140, 160}, Rgba::FromBytes(0, 0, 0, 150));
    ui::Label(mark, slot_name + "ClaimedLabel", "CLAIMED", {0.5f, 0.5f}, {0, 0}, {130, 30}, 22, kGreen);
    mark->SetActive(false);
    // Reward i and slot i of the content describe the same day, so add or reorder them together.
    reward->rewards.push_back(DailyRewardInfo{day.coins, "coin", day.dayDetails, day.rewardsTxt});
  }
  reward->RewardsContent = content;
  Button* claim = ui::MakeButton(s, "ClaimButton", "Claim", {0.5f, 0.5f}, {0, -130}, {320, 80}, kGreen);
  claim->onClick.AddCall(reward, "ClaimReward");
  // Takes the button's first child for its label, so it depends on MakeButton creating the text
  // first. The back button's label is found the same way.
  reward->ClaimbtnText = claim->gameObject().transform().GetChild(0)->gameObject().GetComponent<Text>();
  reward->Coins = ui::Label(s, "RewardCoins", "", {1.0f, 1.0f}, {-120, -60}, {200, 50}, 36, kGold);

  GameObject* confirm = ui::FullPanel(s, "ClaimDailyRewardConfirmPanel", Rgba::FromBytes(0, 0, 0, 170));
  GameObject* shown = ui::Box(confirm, "ClaimRewardImg", {0.5f, 0.5f}, {0, 20}, {420, 300}, kCard, "rounded");
  ui::Box(shown, "RewardPicture", {0.5f, 0.5f}, {0, 40}, {90, 90}, kGold);
  ui::Label(shown, "RewardDay", "", {0.5f, 1.0f}, {0, -30}, {400, 40}, 30, Rgba::White());
  ui::Label(shown, "RewardText", "", {0.5f, 0.0f}, {0, 40}, {400, 40}, 30, kGold);
  GameObject* coin = ui::Box(confirm, "coinmov", {0.5f, 0.5f}, {0, 20}, {50, 50}, kGold);
  Tween* flight = coin->AddComponent<Tween>();
  flight->kind = TweenKind::LocalMove;
  // Relative to the start at (0, 20), so the coin flies to (480, 320), towards the upper right,
  // where the coin counter is anchored. It repeats until stopped and does not start by itself.
  flight->endValue = {480.0f, 300.0f, 0.0f};
  flight->relative = true;
  flight->duration = 0.6f;
  flight->loops = -1;
  flight->autoplay = false;
  confirm->SetActive(false);
  reward->ClaimDailyRewardConfirmPanel = confirm;
  reward->ClaimRewardImg = shown;
  reward->coinmov = coin;
}

}  // namespace

// Reads menu.json, creates the canvas and the managers, then the screens, and last the parts that
// refer to finished screens or cover them.
void BuildMenuScene(Engine& e) {
  const MenuSceneData d = LoadData<MenuSceneData>("menu.json");
  Menu m{e};
  m.canvas = ui::Canvas(e, "MenuCanvas");
  GameObject* backdrop = ui::FullPanel(m.canvas, "MenuBackground", kSky);

  // The managers come first: the screens' buttons are bound to them.
  m.manager = e.CreateObject("MenuManager")->AddComponent<MenuManager>();
  m.manager->moregamelink = d.moreGamesUrl;
  m.levels = e.CreateObject("LevelSelection")->AddComponent<LevelSelection>();
  m.screens = e.CreateObject("MenuScreensController")->AddComponent<MenuScreensController>();

  MainMenuScreen(m, d);
  ModeScreen(m);
  LevelScreen(m, d);
  GameObject* shop = Screen(m, "CoinsShopScreen", ScreenType::CoinsShop, "COIN SHOP");
  GameObject* garage = Screen(m, "GarageScreen", ScreenType::Garage, "CHOOSE YOUR RICKSHAW");
  // The showroom is given screens that already exist, so these two are built just before and their
  // pointers kept.
  BuildShowroom(e, {garage, shop, backdrop}, d);
  Screen(m, "CustomizationScreen", ScreenType::Customization, "CUSTOMIZE");
  Screen(m, "EnvironmentScreen", ScreenType::EvioementSelection, "CHOOSE A PLACE");
  SettingScreen(m);
  ExitScreen(m);
  Screen(m, "LoadingScreen", ScreenType::Loading, "LOADING");
  Screen(m, "SceneSelectionEndlessScreen", ScreenType::SceneSelectionEndless, "CHOOSE A ROAD");
  Screen(m, "EndlessModeScreen", ScreenType::EndlessMode, "ENDLESS");
  Screen(m, "MoreGamesScreen", ScreenType::MoreGames, "MORE GAMES");
  SearchScreen(m, d);
  DailyRewardScreen(m, d);

  // The back button over every screen: "Exit" on the main menu, "Back" elsewhere.
  Button* back = ui::MakeButton(m.canvas, "BackButton", "Back", {0.0f, 1.0f}, {110, -50}, {180, 60}, kGrey);
  back->onClick.AddCall(m.screens, "CloseScreen");
  // Escape does what the back button does.
  m.canvas->AddComponent<UINavigation>()->onCancel.AddCall(m.screens, "CloseScreen");
  m.screens->backBtn = back->gameObject().transform().GetChild(0)->gameObject().GetComponent<Text>();

  // Not the LoadingScreen above: this cover is not registered with the screen controller, and its
  // pointer goes to the manager.
  GameObject* loading = ui::FullPanel(m.canvas, "MenuLoading", Rgba::FromBytes(0, 0, 0, 200));
  ui::Label(loading, "MenuLoadingLabel", "LOADING...", {0.5f, 0.5f}, {0, 0}, {600, 80}, 48, Rgba::White());
  loading->SetActive(false);
  m.manager->loading = loading;

  // Runs after the last call of Screen, when the list is complete. Matching by type leaves the
  // build order free; if a type occurred twice, the later screen would win.
  for (const Ref<MenuScreen>& s : m.screens->_Screens) {
    if (s->_ScreenType == ScreenType::MainMenu) m.screens->defaultScreen = s;
    if (s->_ScreenType == ScreenType::LevelSelection) m.screens->specialScreen = s;
    if (s->_ScreenType == ScreenType::DailyRewards) m.screens->specialdailyRewards = s;
  }
}

}  // namespace rk
