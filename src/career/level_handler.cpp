/*
 * Takes two passengers from the pick-up into the rickshaw and out again at the drop. Walking into
 * the seat volume starts "entering", the end of that clip runs Sitting, the end of "exit" runs
 * Exit, and Exit hands over to exitspline, which completes the level at its second turn. None of
 * these calls says which passenger it is about. That is read from shared state instead: whether
 * Dummy1 is shown when someone sits, and whether the first passenger's path follower is enabled
 * when someone walks away.
 */
#include "career/level_handler.h"

#include "career/gameplay_manager.h"
#include "career/player_handler.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/transform.h"
#include "platform/path/path_follower.h"
#include "platform/path/spline_path.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicle/vehicle_camera.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

void Show(const Ref<GameObject>& o, bool on) {
  if (GameObject* g = o.get()) g->SetActive(on);
}

// The animator is enabled before Play, so a passenger whose animator was switched off still
// changes state. A null object or one without an animator is skipped.
void PlayState(GameObject* o, const char* state) {
  if (!o) return;
  if (Animator* a = o->GetComponent<Animator>()) {
    a->setEnabled(true);
    a->Play(state);
  }
}

PathFollower* Follower(GameObject* o) { return o ? o->GetComponent<PathFollower>() : nullptr; }

// Walking is nothing more than the path follower being enabled; exitspline later reads the same
// flag to tell whose turn it is.
void Walk(GameObject* o, bool on) {
  if (PathFollower* f = Follower(o)) f->setEnabled(on);
}

}  // namespace

void LevelHandler::Awake() { Instance = this; }

// Cleared only while it still points here: if another level's Awake has already taken the place,
// destroying this one must not wipe the new route.
void LevelHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

// Creates the passengers and shows the first goal. A fuel level shows its station and leaves the
// pick-up unshown here, so the two goals are not offered together.
void LevelHandler::Start() {
  Engine& e = Engine::current();
  Ref<GameObject>* made[2] = {&pas1, &pas2};
  for (size_t i = 0; i < 2; ++i) {
    // Sizes are tested before the entries are read. With one template and two positions, i = 1
    // fails the first test and pas2 stays empty, which the later steps tolerate.
    if (i >= Passengers.size() || !Passengers[i] || i >= PassengerPos.size() || !PassengerPos[i]) continue;
    const Transform& at = PassengerPos[i]->transform();
    *made[i] = e.Instantiate(*Passengers[i], at.position(), at.rotation());
    PlayState(made[i]->get(), "Idle");
  }
  if (Fuellevel) {
    Show(fuelpoint, true);
    Show(fuelpath, true);
  } else {
    Show(Pickpoint, true);
    Show(Pickpath, true);
  }
}

// The guidance to the drop appears at once, while the drop point itself waits until the second
// passenger sits (Sitting), so the level cannot be dropped off with a passenger still walking.
void LevelHandler::PickPassenger() {
  pickedUp = true;
  StartCoroutine(WalkIn());
  Show(Pickpath, false);
  Show(Droppath, true);
}

// Runs as a coroutine because the second passenger sets off passengr2pickwait seconds after the
// first. The head start matters: Sitting takes whoever sits first to be pas1.
Routine LevelHandler::WalkIn() {
  PlayState(pas1.get(), "walking");
  Walk(pas1.get(), true);
  co_await seconds(passengr2pickwait);
  Walk(pas2.get(), true);
  PlayState(pas2.get(), "walking");
}

void LevelHandler::DropPassenger() { StartCoroutine(GetOut()); }

// Undoes what Sitting did to each body: shows it again, detaches it from the rickshaw and stands
// it at the exit point. The exit point is read separately for each passenger, so the second gets
// out where the rickshaw is after the wait. Without an exit point the body stays a child of the
// rickshaw.
Routine LevelHandler::GetOut() {
  PlayerHandlerCarear* h = PlayerHandlerCarear::Instance;
  const auto get_out = [h](GameObject* p) {
    if (!p) return;
    p->SetActive(true);
    if (h && h->ExitPoint) {
      p->transform().SetParent(nullptr);
      p->transform().setPosition(h->ExitPoint->transform().position());
      p->transform().setRotation(h->ExitPoint->transform().rotation());
    }
    PlayState(p, "exit");
  };
  get_out(pas1.get());
  co_await seconds(passengr2dropwait);
  get_out(pas2.get());
}

// Runs once for each passenger that has got out. Sitting down left the first follower disabled, so
// the first call takes the else branch and sends pas1 off, which enables it. The second call finds
// it enabled, sends pas2 off and completes the level. This relies on pas1 having a follower and on
// nothing else enabling it in between.
void LevelHandler::exitspline() {
  PlayerHandlerCarear* h = PlayerHandlerCarear::Instance;
  GameObject* path_object = h && h->exitpath ? h->exitpath.get() : exitpath.get();
  SplinePath* path = path_object ? path_object->GetComponent<SplinePath>() : nullptr;
  const auto walk_away = [path](GameObject* p) {
    PathFollower* f = Follower(p);
    if (!f) return;
    f->SetPath(path);
    f->setEnabled(true);
    f->Restart();
    PlayState(p, "walking");
  };
  PathFollower* first = Follower(pas1.get());
  if (first && first->enabled()) {
    walk_away(pas2.get());
    if (GameplayManger* m = GameplayManger::Instance) m->CompleteLevel();
  } else {
    walk_away(pas1.get());
  }
}

// Hides the bodies and also the seated figures on the rickshaw. With Dummy1 hidden, Sitting again
// treats the next passenger as the first.
void LevelHandler::passengeroff() {
  Show(pas1, false);
  Show(pas2, false);
  if (PlayerHandlerCarear* h = PlayerHandlerCarear::Instance) {
    Show(h->Dummy1, false);
    Show(h->Dummy2, false);
  }
}

// Swaps the goal from the drop to the repair shop, so the drop volume cannot be entered again
// during the detour.
void LevelHandler::GoforRepairing() {
  Show(Repairpath, true);
  Show(Repairpoint, true);
  Show(Droppath, false);
  Show(Droppoint, false);
}

// ----- PassengerHandler -----

void PassengerHandler::Start() {
  // References already wired are kept; an empty one is filled from the same object.
  if (!anim) anim = GetComponent<Animator>();
  if (!colider) colider = GetComponent<BoxCollider>();
  // Its third child (the waiting spot's marker) stays where it is while the passenger walks.
  if (transform().childCount() > 2) transform().GetChild(2)->SetParent(nullptr, true);
}

// The collider goes off so that the seat cannot start "entering" twice, and the follower so that
// the body stops walking. exitspline depends on that follower being off.
void PassengerHandler::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Sit")) return;
  if (BoxCollider* c = colider.get()) c->setEnabled(false);
  if (PathFollower* f = GetComponent<PathFollower>()) f->setEnabled(false);
  if (Animator* a = anim.get()) a->Play("entering");
}

// Seats one passenger, the first or the second depending on Dummy1. First call: Dummy1 is hidden,
// so it is shown, pas1 is hidden, and the method returns. Second call: Dummy1 is already shown, so
// Dummy2 and pas2 get the same treatment, and the ride begins with the controls reset and the drop
// point shown. Without a player handler or a route nothing happens.
void PassengerHandler::Sitting() {
  PlayerHandlerCarear* h = PlayerHandlerCarear::Instance;
  LevelHandler* route = LevelHandler::Instance;
  GameplayManger* m = GameplayManger::Instance;
  if (!h || !route) return;
  // The spawned rickshaw is preferred; the handler's own transform stands in when there is no
  // manager or no player yet.
  Transform* rickshaw = m && m->player ? &m->player->transform() : &h->transform();
  if (GameObject* d1 = h->Dummy1.get(); d1 && !d1->activeSelf()) {
    d1->SetActive(true);
    if (GameObject* p = route->pas1.get()) {
      p->SetActive(false);
      // The hidden body rides along as a child of the rickshaw until GetOut detaches it.
      p->transform().SetParent(rickshaw, true);
    }
    return;
  }
  Show(h->Dummy2, true);
  if (GameObject* p = route->pas2.get()) {
    p->SetActive(false);
    p->transform().SetParent(rickshaw, true);
  }
  h->ControlReset();
  Show(route->Droppoint, true);
  if (route->Repairinglevel) Invoke("blast", kBreakdownDelay);
}

void PassengerHandler::Exit() {
  if (LevelHandler* route = LevelHandler::Instance) route->exitspline();
}

// Shows the smoke, sounds the alarm and reports the damage. The smoke and the alarm stay on, as
// nothing in this class ends them.
void PassengerHandler::blast() {
  if (SoundManager* s = SoundManager::Instance) s->CrashSound();
  if (PlayerHandlerCarear* h = PlayerHandlerCarear::Instance) {
    Show(h->smoke, true);
    if (AudioSource* danger = h->danger.get()) danger->setEnabled(true);
  }
  if (GameplayManger* m = GameplayManger::Instance) m->damagecall(10.0f, 1.0f);
}

RK_REGISTER(LevelHandler) {
  r.field("Instance", &LevelHandler::Instance);
  r.field("PlayerSpawnpos", &LevelHandler::PlayerSpawnpos);
  r.field("PassengerPos", &LevelHandler::PassengerPos);
  // Exposed as a count through a getter, so the templates themselves cannot be reached by this
  // name.
  r.property("Passengers", [](const LevelHandler& h) { return static_cast<int>(h.Passengers.size()); });
  r.field("Pickpoint", &LevelHandler::Pickpoint);
  r.field("Droppoint", &LevelHandler::Droppoint);
  r.field("Pickpath", &LevelHandler::Pickpath);
  r.field("Droppath", &LevelHandler::Droppath);
  r.field("passengr2pickwait", &LevelHandler::passengr2pickwait);
  r.field("passengr2dropwait", &LevelHandler::passengr2dropwait);
  r.field("pas1", &LevelHandler::pas1);
  r.field("pas2", &LevelHandler::pas2);
  r.field("Repairinglevel", &LevelHandler::Repairinglevel);
  r.field("Repairpoint", &LevelHandler::Repairpoint);
  r.field("Repairpath", &LevelHandler::Repairpath);
  r.field("Fuellevel", &LevelHandler::Fuellevel);
  r.field("fuelpoint", &LevelHandler::fuelpoint);
  r.field("fuelpath", &LevelHandler::fuelpath);
  r.field("exitpath", &LevelHandler::exitpath);
  r.field("pickedUp", &LevelHandler::pickedUp);
  r.op("PickPassenger", &LevelHandler::PickPassenger);
  r.op("DropPassenger", &LevelHandler::DropPassenger);
  r.op("exitspline", &LevelHandler::exitspline);
  r.op("passengeroff", &LevelHandler::passengeroff);
  r.op("GoforRepairing", &LevelHandler::GoforRepairing);
}

RK_REGISTER(PassengerHandler) {
  r.field("anim", &PassengerHandler::anim);
  r.field("colider", &PassengerHandler::colider);
  r.op("Sitting", &PassengerHandler::Sitting);
  r.op("Exit", &PassengerHandler::Exit);
  r.op("blast", &PassengerHandler::blast);
}

}  // namespace rk
