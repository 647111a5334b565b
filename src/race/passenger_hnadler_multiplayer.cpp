/*
 * Takes a passenger from idling, through the walk to the seat, to climbing in and disappearing.
 * Start fetches the animator and collider that the later steps use; PickPassenger begins the walk,
 * the seat contact ends it and starts the climb, and Sitting removes the passenger from view. Each
 * step tests its component first, so a missing one skips only its own part.
 */
#include "race/passenger_hnadler_multiplayer.h"

#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/path/path_follower.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"

namespace rk {

void PassengerHnadlerMultiplayer::Start() {
  anim = GetComponent<Animator>();
  colider = GetComponent<BoxCollider>();
  // A passenger made without its third child simply keeps what it has.
  Transform& t = transform();
  // Once detached, the child no longer follows the walk and is not hidden when Sitting deactivates
  // the passenger.
  if (t.childCount() > 2) t.GetChild(2)->SetParent(nullptr, true);
  if (Animator* a = anim.get()) a->Play("Idle");
}

void PassengerHnadlerMultiplayer::PickPassenger() {
  if (Animator* a = anim.get()) a->Play("walking");
  if (PathFollower* f = GetComponent<PathFollower>()) f->setEnabled(true);
}

void PassengerHnadlerMultiplayer::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag(tags::kSit)) return;
  seated = true;
  if (BoxCollider* box = colider.get()) box->setEnabled(false);
  if (PathFollower* f = GetComponent<PathFollower>()) f->setEnabled(false);
  StartCoroutine(EnterNextFrame());
  if (GameObject* tweens = imageanim.get()) Tweens::Play(*tweens, "cut");
}

Routine PassengerHnadlerMultiplayer::EnterNextFrame() {
  // A wait of zero seconds still suspends the routine, so the clip starts after the contact
  // handling has finished.
  co_await seconds(0.0f);
  if (Animator* a = anim.get()) a->Play("entering");
}

void PassengerHnadlerMultiplayer::Sitting() { gameObject().SetActive(false); }

RK_REGISTER(PassengerHnadlerMultiplayer) {
  r.field("anim", &PassengerHnadlerMultiplayer::anim);
  r.field("colider", &PassengerHnadlerMultiplayer::colider);
  r.field("imageanim", &PassengerHnadlerMultiplayer::imageanim);
  r.field("seated", &PassengerHnadlerMultiplayer::seated);
  r.op("PickPassenger", &PassengerHnadlerMultiplayer::PickPassenger);
  r.op("Sitting", &PassengerHnadlerMultiplayer::Sitting);
}

}  // namespace rk
