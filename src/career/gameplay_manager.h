#pragma once
// The career scene's manager (scene 2): picks the level from the progress store, plays the intro or starts
// at once, spawns the chosen rickshaw on the engine's vehicle, and runs the level's end (completion with its
// payout counted up, the rating prompt, failure), pause, restart, next and home. Damage, fuel, refuelling and
// repair live here too (gameplay_damage.cpp).
//
// A level ends once: after a completion or a failure, further completions, failures and damage are ignored.
// The rickshaw is frozen (its body kinematic) while the pause holds it or a stop holds it; each is tracked
// on its own, so resuming from the pause keeps a stop's freeze and the end of a stop keeps the pause's.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/routine.h"

namespace rk {

class AudioSource;
class Button;
class Rigidbody;
class Slider;
class Text;
class Vehicle;

class GameplayManger : public Component {
 public:
  // The scene-wide instance, set at creation and cleared when destroyed.
  static inline GameplayManger* Instance = nullptr;
  static inline int directorToactive = 0;       // index of the chosen intro timeline
  static inline float previoushealth = 100.0f;  // the value the health bar moves towards

  // ----- Scene -----
  Ref<GameObject> player;  // the spawned rickshaw
  int selectedCarIndex = 0;
  Ref<GameObject> Env, TrafiicObj;
  Ref<GameObject> spawnLocation;
  std::vector<const ObjectTemplate*> Player_Rikshaws;
  std::vector<Ref<GameObject>> Levels;  // index = level number - 1
  std::vector<Ref<GameObject>> Freemodelevels;
  Ref<GameObject> Timeline;
  std::vector<Ref<GameObject>> TimeLines;  // index 2: the intro after a completed free ride
  Ref<GameObject> VehicleControls, VehicleCamera;
  Ref<Slider> FuelBar, HealthBar;  // 0..100
  Ref<GameObject> FuelPanel, FuelPanel_fuelstation;
  Ref<GameObject> map;
  Ref<GameObject> Startfader, fadein;
  Ref<GameObject> Notification;
  Ref<GameObject> loading;
  Ref<GameObject> Pause, Failed, Complete, rateus, Challan;
  Ref<GameObject> ControlButtons;
  Ref<GameObject> StarEngine;
  Ref<Text> Todayreward, levelno, PassengerText, Instruction, TotalCois, Gameplaycoinstext;
  Ref<GameObject> CompCoin;
  // 0 career intro, 1 free-ride intro, 2 repair detour, 3 repairing.
  std::vector<std::string> InstructionText;
  int leveltoLoad = 0;            // level number - 1
  float incrementalSpeed = 1.0f;  // counters and the health bar wait 1 / incrementalSpeed as long
  Ref<AudioSource> CounterSound;
  std::vector<Ref<Button>> controlbtn;  // 0 touch, 1 tilt
  std::vector<Ref<Button>> qualitybtn;  // one per quality level
  int val = 0;                          // the horn last switched on
  int currentScore = 0;                 // the reward counted so far
  int Current_LevelRewrad = 500;        // leveltoLoad x 10 + 500
  int previousreward = 0;               // "Currency" when the level started
  int passenger = 0;                    // passengers counted on the completion panel
  bool isfuelfinish = false;

  // ----- State (read by tools and tests) -----
  bool levelEnded = false;    // a completion or a failure has begun
  bool pauseHold = false;     // the pause holds the rickshaw still
  bool stopHold = false;      // a stop (passengers, station, repair, empty tank) holds it still
  bool repairDetour = false;  // a repair level's passengers are dropped: the detour runs

  // ----- Controls of the scene -----
  void paused();
  void Resume();
  void Restart();
  void Next();
  void Home();
  void Switchquality(int type);
  void Switchcontrol(int type);
  void Horn(bool state);
  void HornOff(bool state);
  void ButtonSound();
  void OnclickStart();
  void StartGameplay();
  void WatchVideo() {}

  // ----- Called by the route, the player handler and the panels -----
  void CompleteLevel();
  void Afterrate();
  void ControlOff();
  void ControlOn();
  void updategameplaycoin();
  void LevelFail();
  // Holds the rickshaw still for a stop (true) or lets it go (false); the pause's hold is kept apart.
  void SetStopHold(bool hold);

  // ----- Damage, fuel and repair (gameplay_damage.cpp) -----
  void damagecall(float value, float direction);
  void Challanwarning();
  void finishfuel();
  void Rewardfuel();
  void fuelrefillcall();
  void finishrepair();
  // The vehicle's fuel step: the fuel bar follows the tank; an empty tank opens the fuel panel once.
  void FuelStep(Vehicle& vehicle);
  Routine FuelRefilling();
  Routine FinsihRepairing();
  Routine Startrepairwait();
  // The engine start after the intro: the prompt on level 1, otherwise the engine started for the player.
  void StartKillEngine();

  Vehicle* vehicle() const;
  Rigidbody* rickshawBody() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  Routine PassngerCounter();

 private:
  void CareerStart(bool free_ride);
  void SpawnCar();
  void ApplyFreeze();
  void UnlockNextLevel();
  void ShowResults();
  Routine CareerCompletion();
  Routine FreeCompletion();
  Routine FailureSequence();
  Routine PauseBreak();
  Routine LoadingSequence(int build_index);
  Routine ScoreCounter();
  Routine HealthBarUpdate(float direction);
  bool CareerMode() const;
};

// On the out-of-fuel panel: its give-up button.
class FailFreemode : public Component {
 public:
  void LevelFail();
};

}  // namespace rk
