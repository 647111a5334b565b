/*
 * Thrown objects are recycled by their active switch: Throw hands out a copy that is off, and the
 * movement components switch it off again when its flight ends, which is all it takes to return
 * it. Cylinders and each letter number have their own list of copies, which grows only when no
 * copy is free and no slot is empty. Throw positions the copy, and from then on its own Update
 * moves it.
 */
#include "world/cylinder_pool.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

GameObject* MakeCopy(Engine& e, const ObjectTemplate& tmpl, std::vector<Ref<GameObject>>& copies) {
  GameObject* o = e.Instantiate(tmpl);
  o->SetActive(false);
  copies.emplace_back(o);
  return o;
}

}  // namespace

// ----- CylinderPool -----

void CylinderPool::Awake() {
  if (cylindertemplate)
    for (int i = 0; i < cylinderCopies; ++i) MakeCopy(engine(), cylindertemplate, cylinders_);
  // Both limits matter: letters_ has kLetters lists, and the scene may supply fewer or more
  // templates. An empty template is skipped without shifting the others, so index and letter
  // number stay equal.
  for (size_t l = 0; l < Lettertemplate.size() && l < static_cast<size_t>(kLetters); ++l)
    if (Lettertemplate[l])
      for (int i = 0; i < letterCopies; ++i) MakeCopy(engine(), Lettertemplate[l], letters_[l]);
}

GameObject* CylinderPool::Throw(std::vector<Ref<GameObject>>& copies, const ObjectTemplate& tmpl) {
  GameObject* copy = nullptr;
  for (Ref<GameObject>& r : copies) {
    GameObject* o = r.get();
    // A destroyed copy leaves a dead reference; its slot is cleared here and can be refilled
    // below, so the list does not grow with each loss.
    if (!o) {
      r.reset();
      continue;
    }
    if (!o->activeSelf()) {
      copy = o;
      break;
    }
  }
  if (!copy) {
    // Every copy is in flight or was taken: reuse an emptied slot for a new one.
    bool placed = false;
    for (Ref<GameObject>& r : copies)
      if (!r.get()) {
        copy = engine().Instantiate(tmpl);
        copy->SetActive(false);
        r = copy;
        placed = true;
        break;
      }
    if (!placed) copy = MakeCopy(engine(), tmpl, copies);
  }
  copy->transform().setPosition(transform().position());
  copy->transform().setRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // Switched on last, so that OnEnable and the first Update see the new place. For a letter this
  // also starts the outward flight again.
  copy->SetActive(true);
  return copy;
}

void CylinderPool::Throwcylinder() {
  if (!cylindertemplate) return;
  Throw(cylinders_, cylindertemplate);
}

void CylinderPool::ThrowLetter() {
  const int letter = ProgressPrefs::Get().GetInt("letter");
  // The stored number is checked before it is cast to an index; a negative one would otherwise
  // become a huge value.
  if (letter < 0 || letter >= kLetters || static_cast<size_t>(letter) >= Lettertemplate.size()) return;
  const ObjectTemplate& tmpl = Lettertemplate[static_cast<size_t>(letter)];
  if (!tmpl) return;
  Throw(letters_[static_cast<size_t>(letter)], tmpl);
}

// ----- Cylindermovement -----

void Cylindermovement::Update() {
  transform().Translate({ScrollTexture::scrollSpeed * Time::deltaTime, 0.0f, 0.0f});
  if (transform().position().x > kPassedX) gameObject().SetActive(false);
}

// ----- LetterControl -----

void LetterControl::OnEnable() {
  // A letter that was switched off on its way back still has the return flags set, so each throw
  // resets them.
  Moveforword = false;
  MoveReverse = true;
}

void LetterControl::Update() {
  const float step = Speed * Time::deltaTime;
  if (MoveReverse) {
    transform().Translate({-step, 0.0f, 0.0f});
    if (transform().position().x < kTurnX) {
      Moveforword = true;
      MoveReverse = false;
    }
  }
  // Not an `else`: in the frame of the turn both moves run and cancel out. With a step of 1, a
  // letter at -49.5 goes to -50.5, turns, and ends the frame at -49.5.
  if (Moveforword) {
    transform().Translate({step, 0.0f, 0.0f});
    // This catches a letter thrown from very far ahead. Thrown at x = -160, it is already past
    // kTurnX, turns in its first update and is switched off there, since it is still below -150.
    if (Istruck && transform().position().x < kTruckLostX) {
      gameObject().SetActive(false);
      return;
    }
  }
  if (transform().position().x > Stopdistance && Moveforword) gameObject().SetActive(false);
}

RK_REGISTER(CylinderPool) {
  r.field("cylinderCopies", &CylinderPool::cylinderCopies);
  r.field("letterCopies", &CylinderPool::letterCopies);
  r.property("cylindertemplate", [](const CylinderPool& p) { return p.cylindertemplate.name; });
  r.field("Lettertemplate", &CylinderPool::Lettertemplate);
  r.op("Throwcylinder", &CylinderPool::Throwcylinder);
  r.op("ThrowLetter", &CylinderPool::ThrowLetter);
}

RK_REGISTER(Cylindermovement) {}

RK_REGISTER(LetterControl) {
  r.field("Moveforword", &LetterControl::Moveforword);
  r.field("MoveReverse", &LetterControl::MoveReverse);
  r.field("Istruck", &LetterControl::Istruck);
  r.field("Speed", &LetterControl::Speed);
  r.field("Stopdistance", &LetterControl::Stopdistance);
}

}  // namespace rk
