/*
 * Turns what the rickshaw touches into game events, choosing the reaction by tag. Pick-up and
 * drop-off run as coroutines that place the rickshaw after a short delay, while repair and fuel
 * stops place it inside the trigger callback; both go through StopAt, which holds the body until
 * ControlReset lets go. pickpos carries the stop from the callback to the coroutine, and ischallan
 * switches red-light fines off between a fine and the delayed challanoff.
 */
#include "career/player_handler.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "career/coin_effect.h"
#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_camera.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

SoundManager* Sound() { return SoundManager::Instance; }

constexpr float kStopSettle = 0.25f;          // s of game time before the rickshaw is placed at a stop
constexpr float kBoardingWait = 0.5f;         // s after the passengers are called
constexpr float kStationComesBack = 8.0f;     // s until a used fuel station works again
constexpr float kFineCooldown = 5.0f;         // s without red-light fines after a fine
constexpr float kCheckpointFuel = 10.0f;      // litres a fuel checkpoint adds
constexpr float kFullTank = 100.0f;           // litres
constexpr float kControlledDirection = 0.1f;  // cosine: passing within about 84 degrees of the light's way

}  // namespace

void PlayerHandlerCarear::Awake() {
  Instance = this;
  ischallan = true;
  player = &gameObject();
  Show(SitAnimTrigger, false);
}

void PlayerHandlerCarear::Start() {
  if (!FollowCamera) FollowCamera = Engine::current().FindObjectOfType<VehicleCamera>();
  if (!riged) riged = GetComponent<Rigidbody>();
}

// Clears Instance only while it still points here, so destroying an old rickshaw after a new one
// has woken does not wipe out the new one's entry.
void PlayerHandlerCarear::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PlayerHandlerCarear::SetCameraDistance(float distance) {
  if (VehicleCamera* c = FollowCamera.get()) c->distance = distance;
}

// Through the career manager, whose pause keeps its own hold; straight on the body without one.
void PlayerHandlerCarear::Freeze(bool hold) {
  if (GameplayManger* m = GameplayManger::Instance; m && m->player == &gameObject()) {
    m->SetStopHold(hold);
  } else if (Rigidbody* rb = riged.get()) {
    rb->isKinematic = hold;
  }
}

// Puts the rickshaw exactly on the volume's position and heading, so the volume's own transform
// decides how it parks. The move comes before the freeze, with SnapDrawPose called once the new
// pose is set.
void PlayerHandlerCarear::StopAt(GameObject& volume) {
  transform().setPosition(volume.transform().position());
  transform().setRotation(volume.transform().rotation());
  if (Vehicle* v = GetComponent<Vehicle>()) v->SnapDrawPose();
  Freeze(true);
}

void PlayerHandlerCarear::OnTriggerEnter(Collider& other) {
  GameObject& volume = other.gameObject();
  GameplayManger* manager = GameplayManger::Instance;
  LevelHandler* route = LevelHandler::Instance;
  if (volume.CompareTag("Pick")) {
    // The volume is switched off at once so that it cannot trigger again, and pickpos is set
    // before the coroutine starts because enterwait reads it only after its delay.
    volume.SetActive(false);
    pickpos = &volume;
    StartCoroutine(enterwait());
    if (SoundManager* s = Sound()) s->PassengerPickSound();
  }
  if (volume.CompareTag("Drop")) {
    volume.SetActive(false);
    pickpos = &volume;
    StartCoroutine(exitwait());
    if (SoundManager* s = Sound()) s->PassengerPickSound();
  }
  if (volume.CompareTag("Repair")) {
    volume.SetActive(false);
    pickpos = &volume;
    if (SoundManager* s = Sound()) s->PassengerPickSound();
    if (manager) manager->ControlOff();
    SetCameraDistance(kStopDistance);
    StopAt(volume);
    if (manager) manager->finishrepair();
  }
  if (volume.CompareTag("Fuelstation")) {
    if (route && route->Fuellevel) Show(route->fuelpath, false);
    // Kept apart from pickpos, which the next stop overwrites, so Fuelpointenabler still knows
    // which station to switch back on 8 s later.
    fuelpoint = &volume;
    volume.SetActive(false);
    pickpos = &volume;
    StopAt(volume);
    if (manager) manager->fuelrefillcall();
    Invoke("Fuelpointenabler", kStationComesBack);
  }
  if (volume.CompareTag("Coin")) {
    if (SoundManager* s = Sound()) s->CoinSound();
    if (coineffect* fx = volume.GetComponent<coineffect>()) {
      fx->C_ffect();
      fx->CheckpointEnabler();
    }
    ProgressStore& store = ProgressPrefs::Get();
    store.SetInt("Currency", store.GetInt("Currency") + kCoinValue);
    if (manager) manager->updategameplaycoin();
  }
  if (volume.CompareTag("CheckPointRepair")) {
    if (SoundManager* s = Sound()) s->Checkpointsound();
    // The sign is the reverse of the +1 that a roadside hit passes in OnCollisionEnter.
    if (manager) manager->damagecall(10.0f, -1.0f);
    if (coineffect* fx = volume.GetComponent<coineffect>())
      fx->CheckpointEnabler();
    else
      log::error("CheckPointRepair volume \"" + volume.name + "\" has no coineffect");
  }
  if (volume.CompareTag("redlight") && ischallan) RedLight(volume);
  if (volume.CompareTag("CheckPointFuel")) {
    if (SoundManager* s = Sound()) s->Checkpointsound();
    // Tops up without overfilling: 60 litres become 70, 95 become 100. A tank already at 100 or
    // more is skipped, so min never lowers it.
    if (Vehicle* v = GetComponent<Vehicle>(); v && v->fuel < kFullTank)
      v->fuel = std::min(v->fuel + kCheckpointFuel, kFullTank);
    if (coineffect* fx = volume.GetComponent<coineffect>()) fx->CheckpointEnabler();
  }
  if (volume.CompareTag("ToolPlaza")) {
    if (Animator* a = volume.GetComponent<Animator>()) a->Play("ToolPlaza");
  }
}

void PlayerHandlerCarear::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("ToolPlaza")) return;
  if (Animator* a = other.gameObject().GetComponent<Animator>()) a->Play("ToolPlazaidle");
}

void PlayerHandlerCarear::OnCollisionEnter(const Collision& collision) {
  if (SoundManager* s = Sound()) s->CrashSound();
  if (collision.gameObject && collision.gameObject->CompareTag("Roadside"))
    if (GameplayManger* m = GameplayManger::Instance) m->damagecall(5.0f, 1.0f);
}

// Compares headings by the dot product of the forward vectors. Driving the light's way gives about
// 1 and is fined; at 80 degrees it is 0.17, still fined; crossing at 90 degrees gives 0 and coming
// the opposite way is negative, so neither is fined.
void PlayerHandlerCarear::RedLight(GameObject& volume) {
  const glm::vec3 f = glm::normalize(transform().forward());
  const glm::vec3 g = volume.transform().forward();
  if (glm::dot(g, f) >= kControlledDirection) {
    log::info("Wrong Direction");
    Challan_detuction();
  }
}

// Both forwards are turned into the rickshaw's local space, which leaves the angle between them
// unchanged, so the test amounts to headings more than about 90 degrees apart. Unlike the
// red-light branch it does not look at ischallan, so the cooldown does not hold it back.
void PlayerHandlerCarear::CheckWrongDir(GameObject* other) {
  if (!other) return;
  const glm::quat to_local = glm::inverse(transform().rotation());
  const glm::vec3 mine = to_local * transform().forward();
  const glm::vec3 theirs = to_local * other->transform().forward();
  if (glm::dot(mine, theirs) <= -0.001f) {
    log::error("Wrong Direction");
    Challan_detuction();
  }
}

// With 4 coins the balance becomes -6, as nothing clamps it. The new balance is stored before
// updategameplaycoin is called, and ischallan stays false until the delayed challanoff sets it
// again.
void PlayerHandlerCarear::Challan_detuction() {
  ProgressStore& store = ProgressPrefs::Get();
  store.SetInt("Currency", store.GetInt("Currency") - kFine);
  ischallan = false;
  Invoke("challanoff", kFineCooldown);
  if (SoundManager* s = Sound()) s->Checkpointsound();
  if (GameplayManger* m = GameplayManger::Instance) {
    m->updategameplaycoin();
    m->Challanwarning();
  }
}

void PlayerHandlerCarear::Fuelpointenabler() { Show(fuelpoint, true); }
void PlayerHandlerCarear::challanoff() { ischallan = true; }

// Undoes a stop: controls on, camera back, hold released. The stops in this class never do this
// themselves, so it has to be called once the stop is over.
void PlayerHandlerCarear::ControlReset() {
  if (GameplayManger* m = GameplayManger::Instance) m->ControlOn();
  SetCameraDistance(kDriveDistance);
  Freeze(false);
}

// Controls go off first, then the rickshaw is placed after 0.25 s. If pickpos is empty by then,
// placing is skipped but the passengers are still called.
Routine PlayerHandlerCarear::enterwait() {
  if (GameplayManger* m = GameplayManger::Instance) m->ControlOff();
  co_await seconds(kStopSettle);
  SetCameraDistance(kStopDistance);
  if (GameObject* stop = pickpos.get()) StopAt(*stop);
  Show(SitAnimTrigger, true);
  if (LevelHandler* route = LevelHandler::Instance) route->PickPassenger();
  co_await seconds(kBoardingWait);
}

// Like enterwait, it places the rickshaw before telling the route, but it shows Startfader instead
// of switching the controls off.
Routine PlayerHandlerCarear::exitwait() {
  if (GameplayManger* m = GameplayManger::Instance) Show(m->Startfader, true);
  co_await seconds(kStopSettle);
  SetCameraDistance(kStopDistance);
  if (GameObject* stop = pickpos.get()) StopAt(*stop);
  if (LevelHandler* route = LevelHandler::Instance) route->DropPassenger();
}

RK_REGISTER(PlayerHandlerCarear) {
  r.field("Instance", &PlayerHandlerCarear::Instance);
  r.field("player", &PlayerHandlerCarear::player);
  r.field("driver", &PlayerHandlerCarear::driver);
  r.field("pickpos", &PlayerHandlerCarear::pickpos);
  r.field("Dummy1", &PlayerHandlerCarear::Dummy1);
  r.field("Dummy2", &PlayerHandlerCarear::Dummy2);
  r.field("riged", &PlayerHandlerCarear::riged);
  r.field("FollowCamera", &PlayerHandlerCarear::FollowCamera);
  r.field("exitpath", &PlayerHandlerCarear::exitpath);
  r.field("ExitPoint", &PlayerHandlerCarear::ExitPoint);
  r.field("smoke", &PlayerHandlerCarear::smoke);
  r.field("fuelpoint", &PlayerHandlerCarear::fuelpoint);
  r.field("danger", &PlayerHandlerCarear::danger);
  r.field("repair", &PlayerHandlerCarear::repair);
  r.field("SitAnimTrigger", &PlayerHandlerCarear::SitAnimTrigger);
  r.field("ischallan", &PlayerHandlerCarear::ischallan);
  r.op("ControlReset", &PlayerHandlerCarear::ControlReset);
  r.op("Fuelpointenabler", &PlayerHandlerCarear::Fuelpointenabler);
  r.op("challanoff", &PlayerHandlerCarear::challanoff);
  r.op("CheckWrongDir", &PlayerHandlerCarear::CheckWrongDir);
}

}  // namespace rk
