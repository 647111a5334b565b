// MoveObject: lane changes, the gas-truck and helicopter cycles, knock-away and contact reactions.
#include <array>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics.h"
#include "platform/store/progress_store.h"
#include "shell/sound_manager.h"
#include "world/arc_flight.h"
#include "world/car_spawner.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

// Without a SoundManager instance the crash is silent.
void CrashSound() {
  if (SoundManager* s = SoundManager::Instance) s->CrashSound();
}

int StoredLetter() { return ProgressPrefs::Get().GetInt("letter"); }

}  // namespace

// ----- Side clearance and lane changes -----

bool MoveObject::canSwitchLine(int leftRight) {
  // Casts five rays sideways, offset along world x from plus to minus one vehicle length, and
  // refuses on the first hit. With vehicleLength 4 the offsets are 4, 2, 0, -2 and -4, so the
  // probed stretch is twice the vehicle's length. A leftRight other than 0 or 1 skips both tests
  // and gets true.
  const Transform& t = transform();
  const glm::vec3 p = t.position();
  if (leftRight == 0 || leftRight == 1) {
    const glm::vec3 dir = leftRight == 1 ? t.forward() : -t.forward();
    const float l = vehicleLength;
    const std::array<float, 5> shifts = {l, l / 2.0f, 0.0f, -l / 2.0f, -l};
    for (float dx : shifts)
      if (Physics::Raycast(p + glm::vec3(dx, kRayLift, 0.0f), dir, kSideRay, Physics::AllLayers))
        return false;
  }
  // On a two-way road the lanes next to the centre line are not crossed towards it.
  if (const CarSpawner* s = carSpawner.get(); s && s->leftSameDirection != s->rightSameDirection) {
    // The comparison is done in double: a vehicle at 2.68f stands at about 2.68000007 and so
    // counts as inside the band, while against 2.68f it would be equal and fall outside.
    const double z = p.z;
    if (leftRight == 1 && z > -5.0 && z < -2.68) return false;
    if (leftRight == 0 && z > 2.68 && z < 5.0) return false;
  }
  return true;
}

void MoveObject::OtherLine() { StartCoroutine(OtherLineRoutine()); }

// Draws one side at random and tries that one alone: if it is blocked, the vehicle keeps its lane
// until the next request. The position is read after the wait, so the clearance test and the
// target lane both belong to the moment of the change.
Routine MoveObject::OtherLineRoutine() {
  co_await seconds(RunSpeedWait(Random::Range(0.2f, 0.5f)));
  const int side = Random::Range(0, 2);
  const float z = transform().position().z;
  // Vehicles turned to face the player keep their lanes.
  if (!sameDirection) co_return;
  if (!canSwitchLine(side) || !(z > -5.0f && z < 5.0f)) co_return;
  if (side == 1) {
    nextPos = z + kLaneWidth;
    SwitchLine(true);
    if (Heli) PlayState("Helileftturn");
  } else {
    nextPos = z - kLaneWidth;
    SwitchLine(false);
    if (Heli) PlayState("heliright");
  }
}

void MoveObject::SwitchLine(bool right) {
  // A lane change replaces the one in progress, blinker included.
  StopBlinker();
  // The sign gives the direction along z and must agree with nextPos, which OtherLineRoutine sets
  // just before: right is z + kLaneWidth with a positive speed, left the reverse.
  movespeed = right ? kLaneChangeSpeed : -kLaneChangeSpeed;
  switchLineSequence = StartCoroutine(BlinkerRoutine(right ? lightRight : lightLeft));
}

// Has no end of its own; StopBlinker stops it. The light starts dark, because SwitchLine has just
// put both out, and first lights after kBlinkSeconds.
Routine MoveObject::BlinkerRoutine(Ref<GameObject> light) {
  for (;;) {
    co_await seconds(kBlinkSeconds);
    if (GameObject* l = light.get()) l->SetActive(!l->activeSelf());
  }
}

// Both lights are put out explicitly, since the routine may be stopped during its lit half.
void MoveObject::StopBlinker() {
  if (switchLineSequence) StopCoroutine(switchLineSequence);
  switchLineSequence = {};
  SetActive(lightLeft, false);
  SetActive(lightRight, false);
}

// ----- Gas truck and helicopter -----

void MoveObject::gastrucklinechange() {
  if (no >= kGasTruckThrows) {
    // Requested every frame from here on; the animation's event ends it (Destroygastruck::finish).
    // (Names kept as strings: this runs every frame until the animation's event.)
    static const std::string kDestroy = "destroytruck", kDestroyLeft = "destroytruckleft";
    // The side of the road picks the animation, with z = 0 taking the left one. The IsInState test
    // keeps a state that is already playing from being played again on the next frame.
    const std::string& state = transform().position().z < 0.0f ? kDestroy : kDestroyLeft;
    if (Animator* a = gastankanimater.get(); a && !a->IsInState(state)) a->Play(state);
    return;
  }
  StartCoroutine(GasTruckCycle());
}

// One throw: a lane change request, a wait, then the cylinder. gastruckautolinechange stays false
// while the cycle waits and turns true at its end, so it marks when the next cycle may begin.
Routine MoveObject::GasTruckCycle() {
  gastruckautolinechange = false;
  OtherLine();
  co_await seconds(kThrowSeconds);
  CallCylinderPool("Throwcylinder");
  // The counter is also the index of the carried cylinder: with no = 0 the cycle hides
  // cylinders[0] and then counts to 1. A count beyond the list still throws but hides nothing.
  if (no >= 0 && no < static_cast<int>(cylinders.size()))
    SetActive(cylinders[static_cast<size_t>(no)], false);
  gastruckautolinechange = true;
  ++no;
}

void MoveObject::Tyreblast() {
  if (ParticleEffect* b = Blast.get()) b->Play();
  CrashSound();
  PlayState("gastruck");
}

void MoveObject::Helilinechange() {
  if (no >= kHeliCycles) {
    DropLetter();
    return;
  }
  StartCoroutine(HeliCycle());
}

// The helicopter's counterpart of GasTruckCycle: it changes lanes and counts in the same way but
// throws nothing. The letter falls once the count reaches kHeliCycles.
Routine MoveObject::HeliCycle() {
  Heliautolinechange = false;
  OtherLine();
  co_await seconds(kHeliCycleSeconds);
  Heliautolinechange = true;
  ++no;
}

void MoveObject::DropLetter() { StartCoroutine(DropLetterRoutine()); }

Routine MoveObject::DropLetterRoutine() {
  drop = true;
  // The carried letter is hidden before the pool throws its own, so the two are not seen together.
  ShowLetter(false);
  CallCylinderPool("ThrowLetter");
  co_await seconds(0.1f);
  PlayState("helidestroy");
}

void MoveObject::ShowLetter(bool shown) {
  // Only the letter numbered by the stored "letter" is carried; the others stay hidden.
  const int letter = StoredLetter();
  // The cylinders list holds the letters here. A stored number outside the list matches no index,
  // so every entry is hidden.
  for (size_t i = 0; i < cylinders.size(); ++i)
    SetActive(cylinders[i], shown && static_cast<int>(i) == letter);
}

void MoveObject::PlayState(const char* state) {
  if (Animator* a = gastankanimater.get()) a->Play(state);
}

void MoveObject::CallCylinderPool(const char* operation) {
  if (Component* c = cylinderpool.get()) Registry::Call(*c, operation);
}

// ----- Knock-away and removal -----

void MoveObject::Move() {
  // An inactive object or one already in flight ignores further hits. This lets several contacts
  // in one crash call Move without restarting the flight or parking the object early.
  if (!gameObject().activeInHierarchy() || flying()) return;
  if (IsAdtoStorage) {
    // With the collider off, the wreck cannot strike other objects while it flies.
    if (Collider* c = colider.get()) c->setEnabled(false);
    if (ParticleEffect* b = Blast.get()) b->Play();
    CrashSound();
    // The object is parked by AfterColision when the flight ends; lacking a body or a target, it
    // is parked at once.
    if (Body && target)
      flight_ = MoveToPos(Body, target, glm::vec3(0.0f), glm::vec3(1.0f), &MoveObject::AfterColision,
                          kFlightSpeed, lerpCurve, kFlightHeight);
    else
      AfterColision();
    return;
  }
  if (gastruck || Heli)
    if (Animator* a = gastankanimater.get()) a->setEnabled(false);
  Adtostorage();
}

// The common exit for an object. Pooled kinds go back under their poolID, others are just
// deactivated, and an unpooled object with Road set stays where it is.
void MoveObject::Adtostorage() {
  if (IsAdtoStorage) {
    if (ObjectPool* pool = objectPool.get())
      pool->addToStorage(&gameObject(), poolID);
    else
      gameObject().SetActive(false);  // a pooled kind placed without a pool leaves like any other object
  } else if (!Road) {
    gameObject().SetActive(false);
  }
}

void MoveObject::AfterColision() { Adtostorage(); }

// The rotation and scale arguments are ignored. The caller has to keep the returned handle in
// flight_, as Move and MoveToPosNamed do, or flying() will not see the flight.
RoutineHandle MoveObject::MoveToPos(Ref<GameObject> Trans, Ref<GameObject> moveto, glm::vec3 /*RotateTo*/,
                                    glm::vec3 /*scaleTo*/, void (MoveObject::*action)(), float speed,
                                    HopCurve curve, float maxMagnitude) {
  return StartCoroutine(
      FlightRoutine(std::move(Trans), std::move(moveto), action, speed, std::move(curve), maxMagnitude));
}

void MoveObject::MoveToPosNamed(Ref<GameObject> Trans, Ref<GameObject> moveto, float speed,
                                float maxMagnitude) {
  flight_ = MoveToPos(std::move(Trans), std::move(moveto), glm::vec3(0.0f), glm::vec3(1.0f),
                      &MoveObject::AfterColision, speed, lerpCurve, maxMagnitude);
}

Routine MoveObject::FlightRoutine(Ref<GameObject> trans, Ref<GameObject> moveto, void (MoveObject::*action)(),
                                  float speed, HopCurve curve, float maxMagnitude) {
  co_await ArcFlight(std::move(trans), std::move(moveto), speed, std::move(curve), maxMagnitude,
                     ArcStart::Current);
  // Reached only when the arc has run to its end; a flight stopped earlier never calls the action.
  if (action) (this->*action)();
}

// The handle is not cleared after landing, so the scheduler is asked whether the routine still
// runs.
bool MoveObject::flying() const { return flight_ && engine().scheduler().IsRunning(flight_); }

// ----- Contacts -----

void MoveObject::OnCollisionEnter(const Collision& col) {
  // The tests below are not exclusive, so one contact can call Move more than once; for a pooled
  // object the later calls end at Move's guard. Roadside contact parks the object directly,
  // without blast or flight.
  GameObject* other = col.gameObject;
  if (!other) return;
  if (other->CompareTag(tags::kBullet)) {
    other->SetActive(false);
    Move();
  }
  if (other->CompareTag(tags::kRoadside)) Adtostorage();
  if (other->CompareTag(tags::kConstruction)) Move();
  if (other->CompareTag(tags::kTrain)) Move();
  if (other->CompareTag(tags::kCylinder)) {
    other->SetActive(false);  // back to its throwing point, which throws it again
    Move();
  }
  if (other->CompareTag(tags::kAI)) Move();
  // Gas trucks and helicopters plough through traffic.
  if ((gastruck || Heli) && !other->CompareTag(tags::kConstruction) && !other->CompareTag(tags::kCylinder))
    if (MoveObject* m = other->GetComponent<MoveObject>()) m->Move();
}

void MoveObject::OnTriggerEnter(Collider& other) {
  // Objects placed by other spawners give way to pooled traffic.
  GameObject& o = other.gameObject();
  // Pooled objects never yield here, so when a pooled and an unpooled object overlap it is the
  // unpooled one that goes.
  if (IsAdtoStorage || !o.CompareTag(tags::kTraffic)) return;
  if (const MoveObject* m = o.GetComponent<MoveObject>(); m && m->IsAdtoStorage)
    gameObject().SetActive(false);
}

}  // namespace rk
