#pragma once
// MenuManager: the main menu's own buttons (play, rate, more games, quit) and the opponent search that
// starts the race. The menu runs at time scale 1 (a gameplay scene may have left it at 0) with the music
// at full volume, starts the gameplay music, and puts the banner at the top when the ad service exists.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rk {

class Image;
class Text;
class Tween;

class MenuManager : public Component {
 public:
  static inline MenuManager* Instance = nullptr;

  Ref<GameObject> loading;                 // the menu's own loading overlay (scene)
  Ref<Image> PlayerImage;                  // picture of the found opponent (scene)
  Ref<Tween> Searchline;                   // the searching animation (scene)
  Ref<Text> _PlayerName;                   // name of the found opponent (scene)
  std::vector<std::string> Playersprites;  // opponent pictures, by opponent (sprite names, scene)
  std::vector<std::string> PlayerName;     // opponent names, by opponent (scene)
  int CurrentPlayer = 0;                   // the drawn opponent, 0..2
  std::string moregamelink;                // opened by MoreGame (scene)
  float searchSeconds = 2.0f;              // game time the search line runs before the opponent shows
  float foundSeconds = 2.0f;               // game time the found opponent shows before the race loads

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Play();
  void PlayerSelect();
  void Adwait();
  void RateUs(const std::string& Link);
  void MoreGame();
  void Exit();
  void ButtonSound();

  bool searching() const { return searching_; }

 private:
  Routine Search();
  Routine AdwaitSequence();
  bool searching_ = false;
};

}  // namespace rk
