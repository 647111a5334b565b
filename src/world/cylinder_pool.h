#pragma once
// The throwing point of a gas truck or a letter carrier, and what it throws.
//
// CylinderPool: `Throwcylinder()` puts a gas cylinder (a copy of `cylindertemplate`, tag "cylinder") at the
// pool's world position; `ThrowLetter()` puts the letter numbered by the progress-store integer "letter"
// (a copy of `Lettertemplate[letter]`, tag "letter") there, so the carrier always drops the letter the
// player needs next. A stored "letter" without a template (outside 0..2, or a short list) throws nothing.
// Copies are made when the pool wakes (`cylinderCopies` cylinders, `letterCopies` of each letter) and a
// throw takes one that is switched off, so throwing allocates nothing; a copy that the rickshaw destroyed
// on contact is made again at the next throw that finds none free.
// Cylindermovement: a thrown cylinder rides towards and past the rickshaw (+x) at the run speed
// (ScrollTexture::scrollSpeed, units per second) and goes back to its pool once x > kPassedX.
// LetterControl: a thrown letter flies ahead (−x) at `Speed` until x < kTurnX, then back (+x); it goes back
// to its pool once it has passed the rickshaw (x > `Stopdistance` on the way back) or, with `Istruck`, when
// it is still beyond kTruckLostX on the way back.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class CylinderPool : public Component {
 public:
  static constexpr int kLetters = 3;  // letter numbers 0..2

  ObjectTemplate cylindertemplate;             // the thrown gas cylinder
  std::vector<ObjectTemplate> Lettertemplate;  // one per letter number 0..2
  int cylinderCopies = 6;                      // cylinders made at wake-up
  int letterCopies = 2;                        // copies of each letter made at wake-up

  void Awake() override;
  void Throwcylinder();
  void ThrowLetter();

  // The copies made so far (live or not), for tests and tools.
  const std::vector<Ref<GameObject>>& cylinders() const { return cylinders_; }
  const std::vector<Ref<GameObject>>& letters(int letter) const {
    return letters_[static_cast<size_t>(letter)];
  }

 private:
  // A switched-off copy from `copies` placed at the pool and switched on; a new copy when none is free.
  GameObject* Throw(std::vector<Ref<GameObject>>& copies, const ObjectTemplate& tmpl);
  std::vector<Ref<GameObject>> cylinders_;
  std::vector<Ref<GameObject>> letters_[kLetters];
};

class Cylindermovement : public Component {
 public:
  static constexpr float kPassedX = 15.0f;  // world x behind the rickshaw where a cylinder is done
  void Update() override;
};

class LetterControl : public Component {
 public:
  static constexpr float kTurnX = -50.0f;  // x where a letter turns back towards the rickshaw
  static constexpr float kTruckLostX =
      -150.0f;  // x beyond which a truck-borne letter on the way back is lost

  bool Moveforword = false;    // flying back towards the rickshaw (+x)
  bool MoveReverse = true;     // flying ahead of the rickshaw (−x)
  bool Istruck = false;        // carried by a truck
  float Speed = 10.0f;         // units per second
  float Stopdistance = 10.0f;  // world x past the rickshaw where a missed letter is done

  void OnEnable() override;
  void Update() override;
};

}  // namespace rk
