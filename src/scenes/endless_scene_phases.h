#pragma once
// Scene components of scene 3's transformations that hold no game rules: the wiring a scene file would
// carry for the enemy tank's visits and the HUD's lively boost meter.
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class CylinderPool;
class Text;

// The throwing point of one gas truck or helicopter: its throws come from one pool that every carrier of
// the scene shares (moved to this point for each throw), so the cylinders and letters in flight are reused
// whichever carrier threw them last.
class ThrowingPoint : public Component {
 public:
  std::string poolName;  // the shared pool's object, found when the point wakes
  Ref<CylinderPool> pool;
  void Awake() override;
  void Throwcylinder();
  void ThrowLetter();

 private:
  void MovePoolHere();
};

// Sends the enemy tank (an inactive scene object carrying TankControler) down the road now and then in
// the endless run ("Multiplayer" 0): the first time after `firstAfter` seconds of run, then `every`
// seconds after it has left the road. Run time counts while the run manager's `stargame` is set and the
// run is not over.
class EnemyTankRoute : public Component {
 public:
  Ref<GameObject> tank;
  float firstAfter = 60.0f;  // seconds of run
  float every = 150.0f;      // seconds of run, from its leaving
  float startX = -150.0f;    // units: world x where it appears (the tank itself takes the centre lane)
  float untilNext = 0.0f;    // seconds of run left before the next visit

  void Start() override;
  void Update() override;
  // Sends the tank now (also for scene controls and scenarios).
  void Send();

 private:
  bool endless_ = false;
  bool was_out_ = false;
};

// Restarts the tweens of its object whenever `text` changes (a counter that pops as it counts).
class PopOnTextChange : public Component {
 public:
  Ref<Text> text;
  void Start() override;
  void LateUpdate() override;

 private:
  std::string last_;
};

}  // namespace rk
