#pragma once
// Small stand-alone movers of scene 3 with their own input. They move their own object and are not
// referenced by the lane runner (CarControls) or the run manager; which scene objects carry them is set
// in the scenes. Moves "forward" are along the object's local +z.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class Button;
class ParticleEffect;
struct Collision;

// Drives forward at 5 units/s and steers in x by `moveplayer` per frame from the screen halves (touch
// scheme only) and from two held on-screen buttons.
class RikshawControl : public Component {
 public:
  float LetfmoveRange = 5.0f;   // x stays above -LetfmoveRange, units
  float RightmoveRange = 5.0f;  // x stays below RightmoveRange, units
  float moveplayer = 0.1f;      // units per frame
  bool right = false;           // the right button is held
  bool left = false;            // the left button is held

  void Update() override;
  // Press (true) and release (false) of the on-screen buttons. LeftMove sets `right`, RightMove `left`.
  void LeftMove(bool Isright);
  void RightMove(bool IsLeft);
};

// Drives forward at ForwardmoveSpeed and hops 2.75 units sideways in x per call.
class player : public Component {
 public:
  float ForwardmoveSpeed = 10.0f;  // units per second

  void Update() override;
  void _MoveLeft();   // x += 2.75 while x < 4
  void _MoveRight();  // x -= 2.75 while x > -6
};

// Makes the steering buttons interactable only while their object's z is inside the range.
class StearLimter : public Component {
 public:
  Ref<Button> leftbutton;
  Ref<Button> rightbutton;
  float leftrange = 5.36f;   // leftbutton interactable while z >= -leftrange
  float Rightrange = 5.36f;  // rightbutton interactable while z <= Rightrange

  void Update() override;
};

// A lane runner on RoadLines (lanes by x) for PlayerBody: short presses step one lane, long presses slide.
class PlayerControl : public Component {
 public:
  std::vector<Ref<GameObject>> RoadLines;  // the lines, by index
  Ref<GameObject> PlayerBody;
  std::vector<Ref<GameObject>> wheelModels;
  int num = 3;                 // current line index
  float maximumSpeed = 10.0f;  // units per second forward
  float desiredSpeed = 0.0f;   // wheel spin factor, set to maximumSpeed each physics step
  float wheelAngle = 0.0f;     // degrees, shared by every wheel
  bool Left = false;
  bool Right = false;
  int direction = 0;                  // -1 left, +1 right: the last MoveLeft / MoveRight
  bool canMove = false;               // the last MoveLeft / MoveRight stayed inside RoadLines
  float pressStateThreshHold = 0.1f;  // seconds: a press held longer is a long press
  float pressTime = 0.0f;             // seconds the current press has been held
  bool isPressing = false;            // a press is being tracked
  bool isReleased = false;            // the tracked press has ended

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void MoveLeftRight(bool isleft);
  void MoveLeft();
  void MoveRight();
  void ExtremeLeftMove();
  void ExtremeRightMove();
  void OnPointerDown();
  void OnPointerExit();

 private:
  void Step(int delta);
};

// Puts its object back at startpos when disabled; as the "Player" it flashes Particle on touching a "Sit".
class Rikshawanim : public Component {
 public:
  Ref<GameObject> startpos;
  Ref<ParticleEffect> Particle;

  void OnDisable() override;
  void OnCollisionEnter(const Collision& col) override;
};

}  // namespace rk
