#pragma once
// Small scene components of scene 3 that hold no game rules: the wiring a scene file would carry.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

// Shows and hides its own object, for buttons and tween ends ("Show", "Hide"); with `hideAfter` > 0 it
// hides itself that many seconds of game time after each showing (a message that flashes up).
class ScenePanel : public Component {
 public:
  float hideAfter = 0.0f;  // seconds of game time; 0 = stays up
  void OnEnable() override;
  void Show();
  void Hide();
};

// Runs its calls each time its object is shown (a panel that starts its own count-up).
class CallOnEnable : public Component {
 public:
  CallbackList<> onEnable;
  void OnEnable() override;
};

// Puts its object back at the local position it had at creation each time the object is shown (an object
// of the scene that the run shows again after it drove past).
class StartPose : public Component {
 public:
  glm::vec3 startPosition{0.0f};
  void Awake() override;
  void OnEnable() override;
};

// Places one parked copy of a traffic kind of the scene's pool, named as the scene's data names it
// ("saloon black", "ContructionArea"), at a lane and a world x, as the spawner would place it (collider
// on, fresh start step), travelling with the player ("Place") or towards it ("PlaceOncoming"). For scene
// controls, the developer inspector and scenarios that stage a situation. Nothing happens (with a log
// line) when no kind has the name, the kind has no parked copy, or the lane is not 0..4.
class TrafficPlacer : public Component {
 public:
  void Place(const std::string& kind, int lane, float x);
  void PlaceOncoming(const std::string& kind, int lane, float x);

 private:
  void PlaceCopy(const std::string& kind, int lane, float x, bool oncoming);
};

// The game's time scale as a registered static (GameClock.timeScale), for scenarios and the inspector; it
// holds nothing itself.
class GameClock : public Component {};

// A direct way into the endless run for the menu's own button: "PlayEndless" stores "Multiplayer" = 0 and
// loads scene 3.
class EndlessLauncher : public Component {
 public:
  void PlayEndless();
};

}  // namespace rk
