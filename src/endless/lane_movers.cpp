/*
 * Moves vehicles forward and sideways across the lanes, with a few helpers for buttons and
 * effects. The components work independently of one another and share only the ShiftX helper.
 * RikshawControl and player shift by fixed steps within x limits, while PlayerControl moves its
 * body between the entries of RoadLines and tracks the current one in num. Its pointer handlers
 * only set flags, and its Update later decides whether a press was short or long. StearLimter
 * enables or disables two buttons by position, and Rikshawanim restores a start pose and plays
 * pickup effects.
 */
#include "endless/lane_movers.h"

#include <cmath>
#include <string>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/input/input.h"
#include "platform/physics/collision.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "shell/sound_manager.h"

namespace rk {

namespace {

void ShiftX(Transform& t, float dx) {
  glm::vec3 p = t.position();
  p.x += dx;
  t.setPosition(p);
}

}  // namespace

// ----- RikshawControl -----

void RikshawControl::Update() {
  Transform& t = transform();
  t.Translate({0.0f, 0.0f, 5.0f * Time::deltaTime});
  // Screen steering applies only when touchControls is 0, and a press on a UI element is ignored
  // so that tapping a button does not also steer.
  if (ProgressPrefs::Get().GetInt("touchControls") == 0 && Input::GetMouseButton(0) &&
      !EventSystem::IsPointerOverGameObject()) {
    const int half = Screen::width / 2;
    const float px = Input::mousePosition().x;
    const float x = t.position().x;
    // A press exactly on the middle column moves neither way. The limit is tested before the step,
    // so x can end up to one moveplayer beyond it.
    if (px < half && x > -LetfmoveRange)
      ShiftX(t, -moveplayer);
    else if (px > half && x < RightmoveRange)
      ShiftX(t, moveplayer);
  }
  // The position is read again because the screen steering above may just have changed it. If both
  // flags are set, right wins until its limit is reached.
  const float x = t.position().x;
  if (right && x < RightmoveRange)
    ShiftX(t, moveplayer);
  else if (left && x > -LetfmoveRange)
    ShiftX(t, -moveplayer);
}

void RikshawControl::LeftMove(bool Isright) { right = Isright; }
void RikshawControl::RightMove(bool IsLeft) { left = IsLeft; }

// ----- player -----

void player::Update() { transform().Translate({0.0f, 0.0f, ForwardmoveSpeed * Time::deltaTime}); }

void player::_MoveLeft() {
  // The limit is checked before the jump: from x = 0 the steps reach 2.75 and then 5.5, where
  // further calls do nothing.
  if (transform().position().x < 4.0f) ShiftX(transform(), 2.75f);
}

void player::_MoveRight() {
  // From x = 0 the steps reach -2.75, -5.5 and -8.25, since -5.5 is still above the limit of -6.
  if (transform().position().x > -6.0f) ShiftX(transform(), -2.75f);
}

// ----- StearLimter -----

void StearLimter::Update() {
  const float z = transform().position().z;
  // Each button stays usable exactly at its limit and is disabled once z has passed it. Nothing is
  // moved here.
  if (Button* b = leftbutton.get()) b->interactable = z >= -leftrange;
  if (Button* b = rightbutton.get()) b->interactable = z <= Rightrange;
}

// ----- PlayerControl -----

void PlayerControl::Awake() {
  num = 3;
  MoveLeftRight(true);
}

void PlayerControl::Update() {
  transform().Translate({0.0f, 0.0f, maximumSpeed * Time::deltaTime});
  for (const Ref<GameObject>& wheel : wheelModels) {
    wheelAngle += 20.0f * desiredSpeed * Time::deltaTime;
    if (GameObject* w = wheel.get()) w->transform().setLocalEulerAngles({wheelAngle, 0.0f, 0.0f});
  }
  if (!isPressing) return;
  if (!isReleased) {
    pressTime += Time::deltaTime;
    // Past the threshold this runs on every frame of the hold. The repeats are harmless because
    // ExtremeRightMove does nothing once the body has reached its line.
    if (pressTime > pressStateThreshHold) {
      Debug::Log("LongPress : " + std::to_string(pressTime));
      ExtremeRightMove();
    }
    return;
  }
  // A release within the threshold counts as a tap and moves one line down the list; after a long
  // press only the state is cleared.
  if (pressTime <= pressStateThreshHold) {
    Debug::Log("Instant Press Ended at : " + std::to_string(pressTime));
    MoveLeftRight(true);
  }
  isPressing = false;
  isReleased = false;
  pressTime = 0.0f;
}

// The wheels spin from this copy, so a new maximumSpeed reaches them at the next fixed step, while
// the forward move uses it at once.
void PlayerControl::FixedUpdate() { desiredSpeed = maximumSpeed; }

// The body moves by the distance between the two lines, not onto the new line, so its own offset
// is kept: with lines at 2 and 5, a body at 2.3 goes to 5.3. A step past either end moves nothing.
void PlayerControl::Step(int delta) {
  const int count = static_cast<int>(RoadLines.size());
  const int from = num;
  num += delta;
  GameObject* body = PlayerBody.get();
  if (num >= 0 && num < count && body) {
    GameObject* line = RoadLines[static_cast<size_t>(num)].get();
    GameObject* old = from >= 0 && from < count ? RoadLines[static_cast<size_t>(from)].get() : nullptr;
    if (line && old)
      ShiftX(body->transform(), line->transform().position().x - old->transform().position().x);
  }
  if (num < 0) num = 0;
  // For an empty list count - 1 is -1, so the index is set to 0 instead of going negative.
  if (num > count - 1) num = count > 0 ? count - 1 : 0;
}

void PlayerControl::MoveLeftRight(bool isleft) { Step(isleft ? -1 : 1); }

void PlayerControl::MoveLeft() {
  Left = true;
  num -= 1;
  direction = -1;
  // This is tested before num is clamped, so a step off the end is remembered as not allowed: from
  // 0, num becomes -1, canMove turns false and num returns to 0. The body is not moved here.
  canMove = num >= 0 && num < static_cast<int>(RoadLines.size());
  if (num < 0) num = 0;
}

void PlayerControl::MoveRight() {
  Right = true;
  const int count = static_cast<int>(RoadLines.size());
  num += 1;
  direction = 1;
  canMove = num >= 0 && num < count;
  if (num > count - 1) num = count > 0 ? count - 1 : 0;
}

void PlayerControl::ExtremeLeftMove() {
  if (!canMove || RoadLines.size() < 5) return;
  GameObject* body = PlayerBody.get();
  GameObject* line = RoadLines[4].get();
  if (!body || !line) return;
  const float gap = std::fabs(line->transform().position().x - body->transform().position().x);
  ShiftX(body->transform(), gap * static_cast<float>(direction));
}

void PlayerControl::ExtremeRightMove() {
  if (RoadLines.empty()) return;
  GameObject* body = PlayerBody.get();
  GameObject* line = RoadLines[0].get();
  if (!body || !line) return;
  const float lx = line->transform().position().x;
  glm::vec3 p = body->transform().position();
  // The body only jumps towards larger x, and only over more than 0.1, so repeated calls during a
  // hold have no effect after the first jump.
  if (lx - p.x > 0.1f) {
    p.x = lx;
    body->transform().setPosition(p);
    Debug::Log("pre");
  }
}

void PlayerControl::OnPointerDown() {
  isPressing = true;
  isReleased = false;
  pressTime = 0.0f;
}

void PlayerControl::OnPointerExit() {
  // An exit without a press is ignored. If it comes before the next Update, pressTime is still 0
  // and the press counts as a tap.
  if (isPressing) isReleased = true;
}

// ----- Rikshawanim -----

void Rikshawanim::OnDisable() {
  // The pose is restored on disable so that the next enable begins from the start point; without a
  // startpos the object stays where it is.
  if (GameObject* s = startpos.get()) {
    transform().setPosition(s->transform().position());
    transform().setRotation(s->transform().rotation());
  }
}

void Rikshawanim::OnCollisionEnter(const Collision& col) {
  // Both tags must match, this object's and the other one's, and the other object may be missing
  // from the collision.
  if (!gameObject().CompareTag(tags::kPlayer) || !col.gameObject || !col.gameObject->CompareTag(tags::kSit))
    return;
  if (ParticleEffect* p = Particle.get()) p->Play();
  if (SoundManager::Instance) SoundManager::Instance->BoostPickSound();
}

RK_REGISTER(RikshawControl) {
  r.field("LetfmoveRange", &RikshawControl::LetfmoveRange);
  r.field("RightmoveRange", &RikshawControl::RightmoveRange);
  r.field("moveplayer", &RikshawControl::moveplayer);
  r.field("right", &RikshawControl::right);
  r.field("left", &RikshawControl::left);
  r.op("LeftMove", &RikshawControl::LeftMove);
  r.op("RightMove", &RikshawControl::RightMove);
}

RK_REGISTER(player) {
  r.field("ForwardmoveSpeed", &player::ForwardmoveSpeed);
  r.op("_MoveLeft", &player::_MoveLeft);
  r.op("_MoveRight", &player::_MoveRight);
}

RK_REGISTER(StearLimter) {
  r.field("leftbutton", &StearLimter::leftbutton);
  r.field("rightbutton", &StearLimter::rightbutton);
  r.field("leftrange", &StearLimter::leftrange);
  r.field("Rightrange", &StearLimter::Rightrange);
}

RK_REGISTER(PlayerControl) {
  r.field("RoadLines", &PlayerControl::RoadLines);
  r.field("PlayerBody", &PlayerControl::PlayerBody);
  r.field("wheelModels", &PlayerControl::wheelModels);
  r.field("num", &PlayerControl::num);
  r.field("maximumSpeed", &PlayerControl::maximumSpeed);
  r.field("desiredSpeed", &PlayerControl::desiredSpeed);
  r.field("wheelAngle", &PlayerControl::wheelAngle);
  r.field("Left", &PlayerControl::Left);
  r.field("Right", &PlayerControl::Right);
  r.field("direction", &PlayerControl::direction);
  r.field("canMove", &PlayerControl::canMove);
  r.field("pressStateThreshHold", &PlayerControl::pressStateThreshHold);
  r.field("pressTime", &PlayerControl::pressTime);
  r.field("isPressing", &PlayerControl::isPressing);
  r.field("isReleased", &PlayerControl::isReleased);
  r.op("MoveLeftRight", &PlayerControl::MoveLeftRight);
  r.op("MoveLeft", &PlayerControl::MoveLeft);
  r.op("MoveRight", &PlayerControl::MoveRight);
  r.op("ExtremeLeftMove", &PlayerControl::ExtremeLeftMove);
  r.op("ExtremeRightMove", &PlayerControl::ExtremeRightMove);
  r.op("OnPointerDown", &PlayerControl::OnPointerDown);
  r.op("OnPointerExit", &PlayerControl::OnPointerExit);
}

// No operations are registered, because both methods are callbacks and not meant to be run by
// name.
RK_REGISTER(Rikshawanim) {
  r.field("startpos", &Rikshawanim::startpos);
  r.field("Particle", &Rikshawanim::Particle);
}

}  // namespace rk
