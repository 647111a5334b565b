#pragma once
// LevelSelection: the mode and level screens. Shows which career levels are playable ("Unlockelvel") and
// starred, guides a new player through the mode cards until the endless run has been played once, and
// starts the gameplay scenes: a career level, a free ride, a random career level (a reward), or the
// endless run. Each start writes the choice to the progress store first; the career, free and endless
// starts run the ad break when the ad service is online, then load in the background.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rk {

class Button;

class LevelSelection : public Component {
 public:
  static inline LevelSelection* Instance = nullptr;

  // Level buttons; index i is level i + 1. Child 1 carries the star image, child 2 is the lock (scene).
  std::vector<Ref<GameObject>> levelsbtn;
  std::string star = "star";                 // sprite of a completed level (scene)
  std::string staroff = "staroff";           // sprite of a level not yet completed (scene)
  std::vector<Ref<Button>> ModeSelectonbtn;  // the mode cards, each with a tween (scene)
  int Startoactive = 0;                      // levels that show a star: "Unlockelvel" - 1
  int LeveltoUnlock = 0;                     // index of the highest playable level: "Unlockelvel" - 1
  int currentModeToPlay = 0;                 // the mode card the guide leaves active

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CareerMode();
  void OnClikLevel(int level);
  void Freemode();
  void PlayAnyLevel();
  void Endlessmode();
  void SelectMode(int modeIndex);
  void SelectScene(int levelIndex);
  void ModeButtonsAnimation();

  // A start is under way (a second press is ignored until the scene changes).
  bool starting() const { return starting_; }

  Routine ShowInter(int scenenum);

 private:
  Routine PlayAnyLevelSequence();
  Routine SelectSceneSequence(int levelIndex);
  bool Begin();
  bool starting_ = false;
};

}  // namespace rk
