#pragma once
// Endlessgameplaymanger: runs one endless run or race in scene 3, from the start countdown to the result
// panel. It owns the run counters (statics shared with the vehicle, the pickups, the road and the AI),
// starts the run on tap-to-play (the race: after the countdown), drains fuel with the run speed, keeps the
// HUD texts current, runs the letter sequence that earns the jet ride, the train and construction
// warnings, the pause menu and its scene changes, the camera position and the quality level, and the
// revive panel. The end of the run (payout into "Currency", rating prompt, result panels and the payout
// count-up) lives in run_results.cpp.
//
// The stored "Multiplayer" tells the modes apart: 0 the endless run, 1 the race against an AI rickshaw.
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Animator;
class AudioSource;
class Button;
class Camera;
class Image;
class MoveObject;
class ParticleEffect;
class Slider;
class Text;

class Endlessgameplaymanger : public Component {
 public:
  // ----- Run counters (reset before the first frame of every scene start, FAILEDNO excepted) -----
  static inline Endlessgameplaymanger* instance = nullptr;  // set at creation, cleared when destroyed
  static inline bool count = true;                          // the start countdown is running
  static inline bool gameOver = false;                      // the run has ended
  static inline float distance = 0.0f;                      // run distance, km
  static inline float fuel = 100.0f;                        // fuel, percent 0..100
  static inline float coins = 50.0f;  // the run's coins (shown, and paid out at the end)
  static inline int boostcount = 0;   // boost meter: tokens (endless) or stored boosts (race)
  static inline int FAILEDNO = 0;     // ended runs since the app started; reset at app start only

  // ----- Run state -----
  bool stargame = false;                     // the run is counting: distance grows and fuel drains
  float countDown = 3.5f;                    // seconds left on the start countdown text
  float extraCoins = 0.0f;                   // oncoming-lane bonus of the vehicle (coins)
  float camtargetheight = 5.0f;              // camera rig height, units
  float targetdis = 9.0f;                    // camera rig distance, units
  glm::quat target{1.0f, 0.0f, 0.0f, 0.0f};  // rotation the camera's parent turns towards
  bool mousbuttondown = false;               // a scene control is held: steering ignores the screen

  // ----- Race results and payout -----
  bool after_Revive = false;   // the race ended on an expired revive panel (no finish cut-scene)
  bool _1stpos = false;        // race won
  bool _2ndpos = false;        // race lost
  int Totalreward = 0;         // the payout, coins
  int distancecoins = 0;       // coins earned by distance
  int currentcoins = 0;        // value shown by the payout count-up
  float coincollected = 0.0f;  // the run's coins at the end

  // ----- Scene references -----
  Ref<Camera> playercamera;        // its parent is turned towards `target`
  Ref<Animator> screenTransition;  // its object is shown at creation
  Ref<GameObject> gameUI;
  Ref<GameObject> optionsPanel;
  Ref<GameObject> revivepanel;
  Ref<GameObject> loading;
  Ref<GameObject> Taptoplayscreen;
  Ref<GameObject> Fun;
  Ref<GameObject> Train;
  Ref<GameObject> conswarning;
  Ref<GameObject> trainwaring;
  Ref<GameObject> checkpointmsg;
  Ref<GameObject> boostbtn;  // carries a Button; its first child is shown while boosts are stored
  Ref<GameObject> gameOverPanel;
  Ref<GameObject> Rateus;
  Ref<GameObject> Youwin;   // child 1: announcement, child 0: result with its buttons
  Ref<GameObject> Youlose;  // the same layout
  Ref<GameObject> finsihparticle;
  Ref<GameObject> cointoanimate;
  Ref<Image> LEFT;
  Ref<Image> RIGHT;
  Ref<GameObject> countDownText;  // object with a Text (and the tweens that take it away)
  Ref<GameObject> distanceText;   // object with a Text
  Ref<Text> fuelvalue;
  Ref<Text> boosttext;
  Ref<Text> coinstext;
  Ref<Text> coinscollectedtxt;
  Ref<Text> distancecoinstxt;
  Ref<Text> Totalrewardtxt;
  Ref<Text> Gamerewardtxt;
  Ref<Text> win_coinscollectedtxt;  // the win_ twins are optional
  Ref<Text> win_distancecoinstxt;
  Ref<Text> win_Totalrewardtxt;
  Ref<Text> win_Gamerewardtxt;
  Ref<Slider> P1;                        // race progress of the player
  Ref<Slider> p2;                        // race progress of the opponent
  std::vector<Ref<GameObject>> letters;  // HUD letter marks, one per letter (three are used)
  std::vector<Ref<Button>> qualitybtn;   // one per quality level, in level order
  Ref<ParticleEffect> boostParticles;
  Ref<ParticleEffect> checkpointparticle;
  Ref<GameObject> CollectableContainer;  // parent height of the pickups
  Ref<MoveObject> Road;                  // the road mover, switched off at the race finish
  Ref<AudioSource> countersound;         // the payout count-up sound; plays through the sound pause

  // ----- Lifecycle -----
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // ----- Run -----
  void TapToPlay();
  void OnclickBoost();
  void onmousebuttonstatus(bool status);
  // Drain (scrollSpeed x 0.1 per second, on every call), clamp to 100, fuel-out check, fuel text.
  void updatefuel();
  void updatcoins();
  void updateboost();
  void LetterCall();
  void LetterONOff();
  void TrainEnabler();
  void Trainmessage();
  void constructionmessage();
  void checkpointreward();

  // ----- Pause menu and scene changes -----
  void pause();
  void resume();
  void closeOptionsPanel();
  void restart();
  void next();
  void home();

  // ----- Options -----
  // Applies the stored "Campos"; with `state` true also stores the other position.
  void changeCameraPosition(bool state);
  void ChangeCam();
  void Switchquality(int type);

  // ----- Revive -----
  void Freerevive();

  // ----- End of run (run_results.cpp) -----
  void fail();
  void endcutscene();
  void afterrate();
  void FinsihPanel_decision();
  void ScoreCounter();

  // ----- Payout and text rules -----
  // Coins earned by distance: 10 below 0.05 km (and for a distance that is not a number), else the whole
  // part of km x 200, saturated at the int range.
  static int DistanceCoins(float km);
  // The whole part of a coin amount: 0 for negative or not-a-number amounts, saturated at the int range.
  static int WholeCoins(float amount);
  // a + b saturated at the int range (coin balances never wrap).
  static int AddCoins(int a, int b);
  // One step of the payout count-up: +10 up to a payout of 500, else +100, clamped to 0..total.
  static int CountUpStep(int current, int total);
  // Fixed-point text with `decimals` decimals (halves round away from zero, "-0" reads "0"); values that
  // are not finite read "0".
  static std::string Fixed(float value, int decimals);
  // The default number text: whole values without decimals ("50"), others in their shortest form
  // ("12.5"); values that are not finite read "0".
  static std::string Number(float value);

 private:
  bool InRace() const;
  bool InEndless() const;
  void ShowCurrency();
  Routine CountdownSequence();
  Routine LetterSequence();
  Routine InterstitialGate(Ref<GameObject> panel);
  // The ad service's native-style banner off (resume, restart, home, next).
  void HideNativeBanner();
  Routine LoadingSequence(int build_index);
  Routine EndSequence(float wait);
  Routine AdWait();
  Routine PositionWait();
  Routine CountUp();
  static void SetText(const Ref<Text>& text, const std::string& value);
  static void SetObjectText(const Ref<GameObject>& object, const std::string& value);

  RoutineHandle count_up_;
  bool paid_ = false;  // fail() has run in this scene: a run ends and pays once
};

}  // namespace rk
