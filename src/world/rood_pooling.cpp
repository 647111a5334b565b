/*
 * Keeps an endless road out of two copies of one template that take turns: the trigger component
 * at the bottom hears a junction arrive and asks the pool, through the static instance, to put the
 * piece left behind in front again. The indexes current_path and next hold whose turn it is, so
 * Awake must fill the list and Start must set the turn before the first junction. Separately, a
 * per-frame check shifts parent and pieces in opposite directions to keep coordinates small.
 */
#include "world/rood_pooling.h"

#include <cmath>

#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/physics/collider.h"
#include "platform/store/progress_store.h"

namespace rk {

// ----- RoodPooling -----

void RoodPooling::Awake() {
  instance = this;
  GameObject* at = pos.get();
  // With no template or marker the list stays empty, and Start and RoadAnimater then return at
  // their size checks.
  if (!Roadtemplate || !at) return;
  Transform* parent = at->transform().parent();
  const glm::vec3 where = at->transform().position();
  path.reserve(2);
  for (int i = 0; i < 2; ++i) {
    GameObject* piece = engine().Instantiate(Roadtemplate, where, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), parent);
    piece->SetActive(false);
    path.emplace_back(piece);
    env = piece;
  }
  // The game's platform has no baked lighting: there is nothing to copy from the template onto the copies.
}

void RoodPooling::Start() {
  current_path = 0;
  next = 1;
  if (path.size() < 2) return;
  SetActive(path[0], true);
  SetActive(path[1], false);
}

void RoodPooling::OnDestroy() {
  // A newer pool may already have taken the static pointer, and destroying the older one must not
  // clear it.
  if (instance == this) instance = nullptr;
}

void RoodPooling::RoadAnimater() {
  const int count = static_cast<int>(path.size());
  if (current_path < 0 || current_path >= count || next < 0 || next >= count) return;
  GameObject* current = path[static_cast<size_t>(current_path)].get();
  GameObject* laid = path[static_cast<size_t>(next)].get();
  const path_events* events = current ? current->GetComponent<path_events>() : nullptr;
  const GameObject* point = events ? events->next_path.get() : nullptr;
  if (!laid || !point) return;
  // Placing comes before switching on, so the piece does not appear at its old place.
  laid->transform().setPosition(point->transform().position());
  laid->transform().setRotation(point->transform().rotation());
  laid->SetActive(true);
  // With two pieces the turn (current_path, next) goes from (0, 1) to (1, 0) and back to (0, 1).
  if (next == count - 1) {
    current_path = 1;
    next = 0;
  } else {
    current_path = next;
    next = next + 1;
  }
}

void RoodPooling::RoadDisabler() {}

Transform* RoodPooling::Root() const {
  const GameObject* at = pos.get();
  return at ? at->transform().parent() : nullptr;
}

void RoodPooling::LateUpdate() {
  if (const Transform* root = Root(); root && std::fabs(root->position().x) >= rebaseDistance) Rebase();
}

void RoodPooling::Rebase() {
  Transform* root = Root();
  if (!root) return;
  // Whole units: the root's new x is exact, and each child's new local x is as exact as its old one.
  const float shift = std::trunc(root->position().x);
  if (shift == 0.0f) return;
  glm::vec3 p = root->localPosition();
  p.x -= shift;
  root->setLocalPosition(p);
  // The shift is along world x, so it is turned into the root's own axes before it is added to
  // local positions. Unrotated, a root at 1000.4 goes to 0.4 and a child at local -2000 to -1000:
  // its world x is -999.6 before and after.
  const glm::vec3 forward = glm::inverse(root->rotation()) * glm::vec3(shift, 0.0f, 0.0f);
  // `pos` only marked where the first piece lay: it goes back with the root, so it stays near it.
  const GameObject* marker = pos.get();
  for (Transform* child : root->children())
    if (&child->gameObject() != marker) child->setLocalPosition(child->localPosition() + forward);
  rebased_ += shift;
}

RK_REGISTER(RoodPooling) {
  r.field("instance", &RoodPooling::instance);
  r.field("pos", &RoodPooling::pos);
  r.field("path", &RoodPooling::path);
  r.field("current_path", &RoodPooling::current_path);
  r.field("next", &RoodPooling::next);
  r.field("env", &RoodPooling::env);
  r.field("rebaseDistance", &RoodPooling::rebaseDistance);
  r.property("Roadtemplate", [](const RoodPooling& p) { return p.Roadtemplate.name; });
  r.property("rebasedBy", [](const RoodPooling& p) { return static_cast<float>(p.rebasedBy()); });
  r.op("RoadAnimater", &RoodPooling::RoadAnimater);
  r.op("RoadDisabler", &RoodPooling::RoadDisabler);
  r.op("Rebase", &RoodPooling::Rebase);
}

RK_REGISTER(path_events) { r.field("next_path", &path_events::next_path); }

// ----- EnviormentReposition -----

void EnviormentReposition::OnTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.CompareTag(tags::kRoadDisabler)) {
    if (RoodPooling* roads = RoodPooling::instance) roads->RoadDisabler();
    return;
  }
  if (!o.CompareTag(tags::kRoadAnimater)) return;
  // The road is laid in every mode, before the mode or the run manager is looked at.
  if (RoodPooling* roads = RoodPooling::instance) roads->RoadAnimater();
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  const int mode = ProgressPrefs::Get().GetInt("Multiplayer");
  if (mode == 0) {
    if (gm) gm->checkpointreward();
    return;
  }
  if (mode != 1 || Endlessgameplaymanger::gameOver) return;
  // Set before the manager check, so a later junction still lays road but returns at the test
  // above.
  Endlessgameplaymanger::gameOver = true;
  log::info("race finish reached");
  if (!gm) return;
  if (!gm->_2ndpos) {
    gm->_1stpos = true;
    gm->_2ndpos = false;
  }
  gm->fail();
}

RK_REGISTER(EnviormentReposition) {}

}  // namespace rk
