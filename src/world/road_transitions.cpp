/*
 * Replaces the visible road in two slides: a transition piece pushes out the old road, then the
 * new road pushes out the transition piece. All pieces are made inactive in Awake, so a change
 * just places and shows them. A routine waits out each delay and starts the change, and Update
 * moves the pieces and performs the handovers. They share roadTransition, true while a change
 * runs, and transitionStart, true during its first slide.
 */
#include "world/road_transitions.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "world/scroll_texture.h"

namespace rk {

void RoadTransitions::Awake() {
  made_.clear();
  made_.reserve(roadTransitions.size());
  for (const RoadTransition& t : roadTransitions) {
    Pieces p;
    for (const auto& [tmpl, into] :
         {std::pair{&t.transitionRoadObject, &p.transition}, std::pair{&t.newRoadObject, &p.road}}) {
      // An empty template leaves an empty reference, and the entry is still added below, so made_
      // keeps the same indices as roadTransitions.
      if (!*tmpl) continue;
      GameObject* copy = engine().Instantiate(*tmpl);
      copy->SetActive(false);
      *into = copy;
    }
    made_.push_back(p);
  }
}

void RoadTransitions::Start() {
  water_names_.clear();
  // Instantiated pieces carry this suffix in their names. Building the names once spares
  // checkWater from doing so every frame.
  for (const std::string& name : roadPartsWithWater) water_names_.push_back(name + "(Clone)");
  // With -1, Made finds nothing, so startTransition has no effect until Changes has chosen an
  // entry.
  transitionIndex = -1;
  if (!startRoadObject) return;
  currentRoadObject = startRoadObject;
  StartCoroutine(Changes());
}

Routine RoadTransitions::Changes() {
  for (int i = 0; i < static_cast<int>(roadTransitions.size()); ++i) {
    const RoadTransition& t = roadTransitions[static_cast<size_t>(i)];
    co_await seconds(static_cast<float>(Random::Range(t.minDelay, t.maxDelay)));
    // A change still moving in would lose its piece to the next one: the next starts once it has ended.
    while (roadTransition) co_await next_frame();
    // endTransition reads this index again for the second piece, so it must not change while a
    // change is running.
    transitionIndex = i;
    if (t.transitionRoadObject && t.newRoadObject)
      startTransition();
    else
      log::info("element " + std::to_string(i) + " of the road transitions is not complete");
  }
}

GameObject* RoadTransitions::Made(int index, bool transition_piece) const {
  if (index < 0 || index >= static_cast<int>(made_.size())) return nullptr;
  const Pieces& p = made_[static_cast<size_t>(index)];
  return (transition_piece ? p.transition : p.road).get();
}

void RoadTransitions::Place(GameObject* piece) const {
  piece->transform().setPosition(transform().position());
  piece->transform().setRotation(transform().rotation());
  piece->SetActive(true);
}

// Pieces are hidden, not destroyed.
void RoadTransitions::Remove(const Ref<GameObject>& piece) { SetActive(piece, false); }

// Sliding stops at the first step at or past kRestX; setting x exactly removes that overshoot,
// which would otherwise leave the road off its place.
void RoadTransitions::PutAtRest(GameObject* piece) {
  glm::vec3 p = piece->transform().position();
  p.x = kRestX;
  piece->transform().setPosition(p);
}

void RoadTransitions::startTransition() {
  if (roadTransition) return;
  GameObject* piece = Made(transitionIndex, /*transition_piece=*/true);
  if (!piece) return;
  Place(piece);
  newRoadObject = piece;
  roadTransition = true;
  transitionStart = true;
}

// Handover between the slides: the old road is hidden, the transition piece becomes the current
// one and the new road enters at the start position. If there is no new road, the change ends here
// with the transition piece left as the road.
void RoadTransitions::endTransition() {
  GameObject* piece = newRoadObject.get();
  if (!piece) return;
  Remove(currentRoadObject);
  PutAtRest(piece);
  currentRoadObject = piece;
  newRoadObject = {};
  if (GameObject* road = Made(transitionIndex, /*transition_piece=*/false)) {
    Place(road);
    newRoadObject = road;
  }
  transitionStart = false;
  if (!newRoadObject) roadTransition = false;
}

void RoadTransitions::checkWater() {
  GameObject* w = water.get();
  if (!w) return;
  bool any = false;
  for (const std::string& name : water_names_)
    if (engine().Find(name)) {
      any = true;
      break;
    }
  // The water is switched only when its state differs from what is needed.
  if (w->activeSelf() != any) w->SetActive(any);
}

void RoadTransitions::Update() {
  checkWater();
  if (!roadTransition) return;
  GameObject* moving = newRoadObject.get();
  // The incoming piece is gone, so the change is given up; clearing the flag also releases
  // Changes, which would otherwise wait forever.
  if (!moving) {
    roadTransition = false;
    return;
  }
  if (moving->transform().position().x < kRestX) {
    const float step = kSpeedFactor * ScrollTexture::scrollSpeed * Time::deltaTime;
    // Both pieces take the same step, so the distance between them stays constant.
    if (GameObject* current = currentRoadObject.get()) current->transform().Translate({step, 0.0f, 0.0f});
    moving->transform().Translate({step, 0.0f, 0.0f});
    return;
  }
  // Reached on the frame after the piece arrives, because the sliding branch returns. The first
  // arrival hands over to the second slide; the second one finishes the change below.
  if (transitionStart) {
    endTransition();
    return;
  }
  PutAtRest(moving);
  roadTransition = false;
  Remove(currentRoadObject);
  currentRoadObject = moving;
}

RK_REGISTER_RECORD(RoadTransition) {
  r.field("minDelay", &RoadTransition::minDelay);
  r.field("maxDelay", &RoadTransition::maxDelay);
  r.field("transitionRoadObject", &RoadTransition::transitionRoadObject);
  r.field("newRoadObject", &RoadTransition::newRoadObject);
}

RK_REGISTER(RoadTransitions) {
  r.field("roadTransitions", &RoadTransitions::roadTransitions);
  r.field("startRoadObject", &RoadTransitions::startRoadObject);
  r.field("water", &RoadTransitions::water);
  r.field("roadPartsWithWater", &RoadTransitions::roadPartsWithWater);
  r.field("roadTransition", &RoadTransitions::roadTransition);
  r.field("transitionIndex", &RoadTransitions::transitionIndex);
  r.field("transitionStart", &RoadTransitions::transitionStart);
  r.field("currentRoadObject", &RoadTransitions::currentRoadObject);
  r.field("newRoadObject", &RoadTransitions::newRoadObject);
  r.op("startTransition", &RoadTransitions::startTransition);
  r.op("endTransition", &RoadTransitions::endTransition);
  r.op("checkWater", &RoadTransitions::checkWater);
}

}  // namespace rk
