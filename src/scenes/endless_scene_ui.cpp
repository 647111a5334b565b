// Scene 3's screens: the HUD of the run (distance, fuel, coins, boost meter, letter marks, steering arrows,
// pause), the start countdown and the tap-to-play screen, the options panel, the revive panel, the
// game-over panel with its count-up, the rating prompt, the loading overlay, the race's result panels and
// the warnings. Every control calls a registered operation (onClick.AddCall).
//
// The middle of each screen half, where a finger steers, is kept free of anything that catches the
// pointer while the run is on: steering ignores a press that lands on UI.
#include <string>

#include "ads/interstital_ads_level_win.h"
#include "ads/native_banner.h"
#include "ads/watch_video.h"
#include "endless/endless_manager.h"
#include "endless/revive.h"
#include "frontend/back_key.h"
#include "frontend/rate_us.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "scenes/endless_scene.h"
#include "scenes/endless_scene_feel.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/ui_builder.h"

namespace rk {
namespace {

namespace names = endless_ui;

const Rgba kInk = Rgba::FromBytes(40, 30, 20);
const Rgba kGold = Rgba::FromBytes(250, 190, 40);
const Rgba kGreen = Rgba::FromBytes(46, 160, 67);
const Rgba kBlue = Rgba::FromBytes(52, 110, 200);
const Rgba kRed = Rgba::FromBytes(200, 60, 50);
const Rgba kCard = Rgba::FromBytes(250, 246, 235);
const Rgba kShade = Rgba::FromBytes(0, 0, 0, 150);

// The scene is the race ("Multiplayer" = 1): it shows no banner.
bool InRaceScene() { return ProgressPrefs::Get().GetInt("Multiplayer") == 1; }

// A picture that shows and does not catch the pointer.
Image* Picture(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
               Rgba c, const std::string& sprite = "rounded") {
  GameObject* o = ui::Box(parent, name, anchor, pos, size, c, sprite);
  Image* img = o->GetComponent<Image>();
  img->raycastTarget = false;
  return img;
}

// A panel over the whole screen that dims what is under it and takes every press.
GameObject* Overlay(GameObject* parent, const std::string& name, Rgba shade = kShade) {
  GameObject* o = ui::FullPanel(parent, name, shade);
  return o;
}

Button* Action(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 pos, Rgba c,
               Component* target, const char* op, glm::vec2 size = {240, 70},
               glm::vec2 anchor = {0.5f, 0.5f}) {
  Button* b = ui::MakeButton(parent, name, label, anchor, pos, size, c);
  b->onClick.AddCall(target, op);
  return b;
}

void BuildHud(Engine& e, GameObject* canvas, Endlessgameplaymanger& gm, const EndlessSceneData& d) {
  GameObject* hud = e.CreateObject("GameUI", &canvas->transform());
  hud->AddComponent<RectTransform>()->SetStretch();
  gm.gameUI = hud;

  // Top row: pause and distance on the left, fuel and coins on the right, each number on a dark plate.
  // The middle of the top edge stays clear: the road's vanishing point is there, where traffic appears.
  const Rgba plate = Rgba::FromBytes(20, 20, 28, 150);
  Action(hud, names::kPause, "II", {70, -70}, kInk, &gm, "pause", {84, 84}, {0.0f, 1.0f});
  Picture(hud, "DistancePlate", {0.0f, 1.0f}, {290, -70}, {260, 76}, plate);
  gm.distanceText =
      &ui::Label(hud, "DistanceText", "0.00 KM", {0.0f, 1.0f}, {290, -70}, {240, 60}, 40, Rgba::White())
           ->gameObject();
  Picture(hud, "StatsPlate", {1.0f, 1.0f}, {-195, -70}, {370, 76}, plate);
  Picture(hud, "FuelIcon", {1.0f, 1.0f}, {-345, -70}, {44, 44}, kGreen, "icon:fuel");
  gm.fuelvalue = ui::Label(hud, "FuelText", "100 %", {1.0f, 1.0f}, {-260, -70}, {120, 50}, 32, Rgba::White());
  Picture(hud, "CoinIcon", {1.0f, 1.0f}, {-165, -70}, {44, 44}, kGold, "coin");
  gm.coinstext = ui::Label(hud, "CoinsText", "50", {1.0f, 1.0f}, {-80, -70}, {110, 50}, 32, Rgba::White());
  // Boost meter under the coins; the race's boost button next to it (hidden in the endless run).
  Picture(hud, "BoostPlate", {1.0f, 1.0f}, {-100, -140}, {170, 50}, plate);
  gm.boosttext = ui::Label(hud, "BoostText", "0 /3", {1.0f, 1.0f}, {-100, -140}, {160, 44}, 28, kGold);
  Button* boost = ui::MakeButton(hud, "BoostButton", "BOOST", {1.0f, 0.0f}, {-130, 230}, {180, 80}, kRed);
  boost->onClick.AddCall(&gm, "OnclickBoost");
  e.CreateObject("BoostReady", &boost->gameObject().transform())->AddComponent<RectTransform>()->SetStretch();
  gm.boostbtn = &boost->gameObject();
  // The three letter marks under the distance.
  const char* letters[] = {"J", "E", "T"};
  for (int i = 0; i < 3; ++i) {
    GameObject* mark = &Picture(hud, std::string("Letter") + letters[i], {0.0f, 1.0f},
                                {230.0f + 60.0f * i, -145}, {50, 50}, kGold, "circle")
                            ->gameObject();
    ui::Label(mark, "Glyph", letters[i], {0.5f, 0.5f}, {0, 0}, {50, 50}, 30, kInk);
    gm.letters.push_back(mark);
  }
  // Steering arrows in the lower corners, faint until the finger is down on their side.
  Image* left = Picture(hud, "LEFT", {0.0f, 0.0f}, {110, 110}, {120, 120}, Rgba::FromBytes(255, 255, 255, 35),
                        "circle");
  ui::Label(&left->gameObject(), "Arrow", "<", {0.5f, 0.5f}, {0, 4}, {120, 120}, 80, kInk);
  Image* right = Picture(hud, "RIGHT", {1.0f, 0.0f}, {-110, 110}, {120, 120},
                         Rgba::FromBytes(255, 255, 255, 35), "circle");
  ui::Label(&right->gameObject(), "Arrow", ">", {0.5f, 0.5f}, {0, 4}, {120, 120}, 80, kInk);
  gm.LEFT = left;
  gm.RIGHT = right;
  // The race's progress bars (the race shows them).
  GameObject* race = e.CreateObject("RaceProgress", &hud->transform());
  race->AddComponent<RectTransform>()->SetStretch();
  gm.P1 = ui::MakeSlider(race, "P1", {0.5f, 1.0f}, {0, -190}, {400, 16});
  gm.p2 = ui::MakeSlider(race, "p2", {0.5f, 1.0f}, {0, -215}, {400, 16});
  race->SetActive(false);

  // Messages that flash up during the run.
  const auto message = [&](const char* name, const char* text, Rgba c) {
    Text* t = ui::Label(hud, name, text, {0.5f, 0.5f}, {0, 170}, {900, 70}, 48, c);
    t->bold = true;
    t->gameObject().AddComponent<ScenePanel>()->hideAfter = d.hazards.messageSeconds;
    t->gameObject().SetActive(false);
    return &t->gameObject();
  };
  gm.trainwaring = message("TrainWarning", "TRAIN AHEAD!", kRed);
  gm.conswarning = message("ConstructionWarning", "CONSTRUCTION AHEAD!", kGold);
  gm.checkpointmsg = message("CheckpointMessage", "CHECKPOINT +20", kGreen);
  gm.Fun = message("Fun", "LETTER!", kGold);

  // Tap to play: the screen's message, and a press anywhere on it starts the run. The press hides the
  // catching layer at once; the manager's tween shrinks the message away.
  GameObject* tap_screen = e.CreateObject("Taptoplayscreen", &hud->transform());
  tap_screen->AddComponent<RectTransform>()->SetStretch();
  Text* tap_text =
      ui::Label(tap_screen, "TapText", "TAP TO PLAY", {0.5f, 0.5f}, {0, -40}, {700, 90}, 64, Rgba::White());
  tap_text->bold = true;
  Tween* shrink = tap_screen->AddComponent<Tween>();
  shrink->id = "tap";
  shrink->kind = TweenKind::Scale;
  shrink->endValue = {0.0f, 0.0f, 0.0f};
  shrink->duration = 0.3f;
  shrink->autoplay = false;
  shrink->onComplete.AddCall(tap_screen->AddComponent<ScenePanel>(), "Hide");
  gm.Taptoplayscreen = tap_screen;
  Button* tap = ui::MakeButton(hud, names::kTapToPlay, "", {0.5f, 0.5f}, {0, 0}, {1280, 720},
                               Rgba::FromBytes(0, 0, 0, 0));
  tap->gameObject().GetComponent<RectTransform>()->SetStretch();
  tap->onClick.AddCall(&gm, "TapToPlay");
  tap->onClick.AddCall(tap->gameObject().AddComponent<ScenePanel>(), "Hide");
  hud->SetActive(false);
}

void BuildCountdown(GameObject* canvas, Endlessgameplaymanger& gm) {
  Text* t = ui::Label(canvas, "CountDownText", "3", {0.5f, 0.5f}, {0, 60}, {600, 160}, 120, kGold);
  t->bold = true;
  Tween* away = t->gameObject().AddComponent<Tween>();
  away->id = "countdown";
  away->kind = TweenKind::Scale;
  away->endValue = {0.0f, 0.0f, 0.0f};
  away->duration = 0.3f;
  away->autoplay = false;
  away->onComplete.AddCall(t->gameObject().AddComponent<ScenePanel>(), "Hide");
  gm.countDownText = &t->gameObject();
}

void BuildOptions(GameObject* canvas, Endlessgameplaymanger& gm) {
  GameObject* panel = Overlay(canvas, "OptionsPanel");
  // The pause shows the native-style banner (resume, restart and home hide it); the race shows no banner.
  if (!InRaceScene()) panel->AddComponent<NativeBanner>();
  GameObject* card = &Picture(panel, "OptionsCard", {0.5f, 0.5f}, {0, 0}, {620, 520}, kCard)->gameObject();
  ui::Label(card, "OptionsTitle", "PAUSED", {0.5f, 1.0f}, {0, -45}, {560, 60}, 44, kInk);
  Action(card, names::kResume, "RESUME", {-140, 120}, kGreen, &gm, "resume");
  Action(card, names::kRestart, "RESTART", {140, 120}, kBlue, &gm, "restart");
  Action(card, names::kHome, "HOME", {-140, 30}, kBlue, &gm, "home");
  Action(card, names::kCamera, "CAMERA", {140, 30}, kBlue, &gm, "ChangeCam");
  ui::Label(card, "QualityLabel", "QUALITY", {0.5f, 0.5f}, {0, -60}, {300, 40}, 26, kInk);
  const char* labels[] = {"LOW", "MEDIUM", "HIGH"};
  for (int i = 0; i < 3; ++i) {
    Button* q = ui::MakeButton(card, names::kQuality[i], labels[i], {0.5f, 0.5f},
                               {-190.0f + 190.0f * i, -130}, {170, 64}, kInk);
    q->onClick.AddCall(&gm, "Switchquality", {Value(i)});
    // The current level's button is switched off by the manager: it shows as the choice, not as unusable.
    q->disabledLook = Selectable::DisabledLook::Selected;
    gm.qualitybtn.push_back(q);
  }
  Action(card, "CloseOptionsButton", "X", {265, 215}, kRed, &gm, "closeOptionsPanel", {60, 60});
  panel->SetActive(false);
  gm.optionsPanel = panel;
}

void BuildRevive(GameObject* canvas, Endlessgameplaymanger& gm) {
  GameObject* panel = Overlay(canvas, "RevivePanel", Rgba::FromBytes(0, 0, 0, 110));
  // The crash stays in view a moment while the card comes in.
  panel->AddComponent<FadeIn>();
  GameObject* card = &Picture(panel, "ReviveCard", {0.5f, 0.5f}, {0, 0}, {560, 420}, kCard)->gameObject();
  ui::Label(card, "ReviveTitle", "CONTINUE?", {0.5f, 1.0f}, {0, -50}, {500, 60}, 44, kInk);
  Picture(card, "ReviveRing", {0.5f, 0.5f}, {0, 30}, {150, 150}, kGold, "circle");
  Text* count = ui::Label(card, "ReviveCountText", "5", {0.5f, 0.5f}, {0, 30}, {150, 150}, 84, kInk);
  // Two ways back in: free, or through a rewarded ad that revives once it is watched to the end (the count
  // holds meanwhile; without a ready ad the button does nothing).
  Action(card, names::kFreeRevive, "REVIVE", {-150, -120}, kGreen, &gm, "Freerevive", {260, 80});
  Button* ad_revive =
      Action(card, names::kAdRevive, "WATCH AD", {150, -120}, kGold, &gm, "Freerevive", {260, 80});
  ad_revive->onClick.RemoveAllListeners();
  ad_revive->gameObject().AddComponent<WatchVideo>()->RewadFunction.AddCall(&gm, "Freerevive");
  panel->SetActive(false);
  Revive* revive = panel->AddComponent<Revive>();
  revive->countdowntxt = count;
  gm.revivepanel = panel;
}

void BuildGameOver(GameObject* canvas, Endlessgameplaymanger& gm) {
  GameObject* panel = Overlay(canvas, "GameOverPanel");
  GameObject* card = &Picture(panel, "GameOverCard", {0.5f, 0.5f}, {0, 0}, {640, 560}, kCard)->gameObject();
  ui::Label(card, "GameOverTitle", "GAME OVER", {0.5f, 1.0f}, {0, -50}, {560, 70}, 52, kRed);
  const auto row = [&](const char* name, const char* label, float y) {
    ui::Label(card, std::string(name) + "Label", label, {0.5f, 0.5f}, {-110, y}, {300, 44}, 28, kInk);
    return ui::Label(card, name, "0", {0.5f, 0.5f}, {150, y}, {200, 44}, 32, kInk);
  };
  gm.coinscollectedtxt = row("CoinsCollectedText", "COINS", 140);
  gm.distancecoinstxt = row("DistanceCoinsText", "DISTANCE BONUS", 85);
  gm.Totalrewardtxt = row("TotalRewardText", "TOTAL", 30);
  gm.Gamerewardtxt = row("GameRewardText", "BALANCE", -25);
  gm.cointoanimate =
      &Picture(card, "CoinToAnimate", {0.5f, 0.5f}, {260, 30}, {40, 40}, kGold, "circle")->gameObject();
  gm.cointoanimate->SetActive(false);
  Button* again =
      Action(card, names::kGameOverRestart, "PLAY AGAIN", {-140, -160}, kGreen, &gm, "restart", {250, 80});
  Button* home = Action(card, names::kGameOverHome, "HOME", {140, -160}, kBlue, &gm, "home", {250, 80});
  // The level-end ad break locks the buttons; the native-style banner shows while the panel is open.
  InterstitalAdsLevelWin* level_end = panel->AddComponent<InterstitalAdsLevelWin>();
  level_end->btns = {again, home};
  if (!InRaceScene()) panel->AddComponent<NativeBanner>();
  AudioSource* counter = panel->AddComponent<AudioSource>();
  counter->clip = AudioClip::Create("counting", 0.05f);
  counter->playOnAwake = false;
  counter->outputAudioMixerGroup = "SFX";
  gm.countersound = counter;
  // The panel starts its own count-up each time it is shown.
  panel->AddComponent<CallOnEnable>()->onEnable.AddCall(&gm, "ScoreCounter");
  panel->SetActive(false);
  gm.gameOverPanel = panel;
}

// Race result panels: child 0 the result with its buttons, child 1 the announcement shown first.
GameObject* RaceResult(GameObject* canvas, Endlessgameplaymanger& gm, const char* name,
                       const char* headline) {
  GameObject* panel = Overlay(canvas, name);
  GameObject* result =
      &Picture(panel, std::string(name) + "Result", {0.5f, 0.5f}, {0, 0}, {620, 480}, kCard)->gameObject();
  ui::Label(result, "Headline", headline, {0.5f, 1.0f}, {0, -50}, {560, 70}, 52, kInk);
  Action(result, std::string(name) + "Next", "NEXT", {-200, -150}, kGreen, &gm, "next", {180, 70});
  Action(result, std::string(name) + "Restart", "RESTART", {0, -150}, kBlue, &gm, "restart", {180, 70});
  Action(result, std::string(name) + "Home", "HOME", {200, -150}, kBlue, &gm, "home", {180, 70});
  result->SetActive(false);
  ui::Label(panel, std::string(name) + "Announcement", headline, {0.5f, 0.5f}, {0, 0}, {900, 140}, 96, kGold)
      ->gameObject()
      .SetActive(false);
  panel->SetActive(false);
  return panel;
}

GameObject* BuildRateUs(Engine& e, GameObject* canvas) {
  GameObject* panel = Overlay(canvas, "RateUs");
  rate_us* rate = panel->AddComponent<rate_us>();
  GameObject* stars = &Picture(panel, "StarsPanel", {0.5f, 0.5f}, {0, 0}, {640, 420}, kCard)->gameObject();
  ui::Label(stars, "RateTitle", "ENJOYING THE RIDE?", {0.5f, 1.0f}, {0, -50}, {600, 60}, 40, kInk);
  for (int i = 0; i < 5; ++i) {
    GameObject* star = ui::Box(stars, names::kStars[i], {0.5f, 0.5f}, {-220.0f + 110.0f * i, 20}, {90, 90},
                               Rgba::FromBytes(200, 200, 200), "icon:star");
    star->AddComponent<Button>()->onClick.AddCall(rate, "Click_star", {Value(i + 1)});
    // Child 0 of a star is its lit image.
    GameObject* lit = e.CreateObject("Lit", &star->transform());
    lit->AddComponent<RectTransform>()->SetStretch();
    Image* img = lit->AddComponent<Image>();
    img->color = kGold;
    img->sprite = "icon:star";
    img->raycastTarget = false;
    lit->SetActive(false);
    rate->Stars.push_back(star);
  }
  Button* rate_button =
      ui::MakeButton(stars, names::kRate, "RATE", {0.5f, 0.5f}, {0, -120}, {240, 76}, kGreen);
  rate_button->onClick.AddCall(rate, "Click_Rate");
  Text* warn =
      ui::Label(stars, "RateWarning", "Choose the stars first", {0.5f, 0.5f}, {0, -60}, {500, 40}, 26, kRed);
  warn->gameObject().SetActive(false);
  GameObject* hint =
      &Picture(stars, "AnimStar", {0.5f, 0.5f}, {260, 80}, {50, 50}, kGold, "icon:star")->gameObject();
  GameObject* thanks = &Picture(panel, "ThanksPanel", {0.5f, 0.5f}, {0, 0}, {560, 260}, kCard)->gameObject();
  ui::Label(thanks, "ThanksText", "THANK YOU!", {0.5f, 0.5f}, {0, 0}, {500, 80}, 52, kGreen);
  thanks->SetActive(false);
  rate->stars_panel = stars;
  rate->thanks_panel = thanks;
  rate->warning_text = &warn->gameObject();
  rate->animstar = hint;
  panel->SetActive(false);
  return panel;
}

}  // namespace

void BuildEndlessUi(Engine& e, Endlessgameplaymanger& gm, const EndlessSceneData& d) {
  GameObject* canvas = ui::Canvas(e, "EndlessCanvas");
  BuildCountdown(canvas, gm);
  BuildHud(e, canvas, gm, d);
  BuildOptions(canvas, gm);
  BuildRevive(canvas, gm);
  BuildGameOver(canvas, gm);
  gm.Youwin = RaceResult(canvas, gm, "Youwin", "YOU WIN");
  gm.Youlose = RaceResult(canvas, gm, "Youlose", "YOU LOSE");
  gm.Rateus = BuildRateUs(e, canvas);
  // Escape: Resume on the pause panel, Pause while running; the pause panel's Home leads back to the menu.
  AddBackKey(canvas, {names::kResume, names::kPause});

  // Over everything: the loading overlay and the scene's opening fade.
  GameObject* top = ui::Canvas(e, "EndlessOverlayCanvas", 10);
  GameObject* loading = ui::FullPanel(top, "Loading", kGold);
  ui::Label(loading, "LoadingText", "LOADING...", {0.5f, 0.5f}, {0, 0}, {700, 100}, 64, kInk);
  loading->SetActive(false);
  gm.loading = loading;
  GameObject* fade = ui::FullPanel(top, "ScreenTransition", Rgba::FromBytes(0, 0, 0, 200));
  fade->GetComponent<Image>()->raycastTarget = false;
  fade->AddComponent<ScenePanel>();
  Animator* fade_anim = fade->AddComponent<Animator>();
  fade_anim->AddState("open", 0.4f).Event(0.4f, "Hide");
  fade->SetActive(false);
  gm.screenTransition = fade_anim;
}

}  // namespace rk
