// AIRikshawControl: the frame (finish distance, position keeping, look-ahead, lane change), the finish
// contact and the registration. Dodges, crash and respawn are in ai_rikshaw_dodge.cpp.
#include "race/ai_rikshaw_control.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/ui/slider.h"
#include "world/car_spawner.h"
#include "world/move_object.h"

namespace rk {

namespace {

// Fallback lane centres in z, 2.68 apart, used when the spawner gives no markers and by
// `NearestLane` while `lanes` is empty.
constexpr float kDefaultLanes[] = {-5.36f, -2.68f, 0.0f, 2.68f, 5.36f};

// Without a player's CarControls the answer is false, so the opponent keeps its normal pace.
bool PlayerBoosting() {
  const CarControls* car = CarControls::instance;
  return car && car->isboost;
}

}  // namespace

void AIRikshawControl::Awake() { Instance = this; }

void AIRikshawControl::Start() {
  // Lanes that are already filled in take precedence over the spawner's markers.
  if (!lanes.empty()) return;
  if (const CarSpawner* spawner = CarSpawner::instance)
    for (const Ref<GameObject>& marker : spawner->candidates)
      if (const GameObject* m = marker.get()) lanes.push_back(m->transform().position().z);
  if (lanes.empty()) lanes.assign(std::begin(kDefaultLanes), std::end(kDefaultLanes));
}

void AIRikshawControl::OnDestroy() {
  // A newer opponent may have taken over `Instance` in its `Awake`; that one must stay registered.
  if (Instance == this) Instance = nullptr;
}

// ----- The frame -----

void AIRikshawControl::Update() {
  const float dt = Time::deltaTime;
  rays_ = 0;
  // Runs before `KeepPosition`, so a surge whose time is up makes no further step this frame.
  RunBackTimer();
  if (!FinshPoint) FinshPoint = engine().FindWithTag(tags::kRoadAnimater);
  const GameObject* finish = FinshPoint.get();
  if (!STARTRACE) {
    if (finish) {
      // Refreshed until the race starts, so it then holds the distance measured in the last frame
      // before the start.
      totaldistance = glm::distance(finish->transform().position(), transform().position());
    } else if (!finish_logged_) {
      // Once per opponent: the line would otherwise repeat every frame until the finish exists.
      finish_logged_ = true;
      Debug::Log("finsih poit not missing");
    }
  } else {
    if (finish) currentdist = glm::distance(finish->transform().position(), transform().position());
    // The bar gets the negated distance so that it rises towards the finish: 120 units to go gives
    // -120, 30 units gives -30.
    if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
      if (Slider* bar = gm->p2.get()) bar->SetValue(-currentdist);
    KeepPosition(dt);
  }
  // Comes after `KeepPosition`, which may just have changed the `Raylength` used by this cast.
  LookAhead();
  StepLaneChange(dt);
}

// Ahead is towards negative x, so forward steps carry a minus and dropping back raises x. The
// first chain handles the surge and the hold, the second the drop back, the catch-up and the
// player's boost; both run in the same frame, so their steps can add up.
void AIRikshawControl::KeepPosition(float dt) {
  Transform& t = transform();
  const bool boosting = PlayerBoosting();
  const auto x = [&t] { return t.position().x; };
  const auto along = [&t](float units) { t.Translate({units, 0.0f, 0.0f}, true); };
  if (Ismove) {
    // Surge: ahead until the range, then 2 s more.
    Raylength = static_cast<int>(kSurgeRay);
    along(-kSurgeSpeed * ForwordSpeedMultiplier * dt);
    // Called again in each frame spent beyond the range, which is why `moveBackword` merges its
    // timers.
    if (x() < -maximumforwordrange) moveBackword(2.0f);
  } else if (!ismovecak) {
    // `_Stop` means the back position has been reached. From then on the opponent is nudged back
    // whenever it is ahead of that position.
    if (x() < maximumBackrange && _Stop) {
      along((boosting ? kHoldBoostSpeed : kHoldBackSpeed) * BackSpeedMultiplier * dt);
      Raylength = static_cast<int>(kHoldRay);
    }
  }
  if (ismovecak) {
    // Drop back to the back position.
    if (x() < maximumBackrange)
      along((boosting ? kDropBoostSpeed : kHoldBackSpeed) * BackSpeedMultiplier * dt);
    // Clearing `_Stop` hands over to the catch-up branch. With a back range of 20, the drop ends
    // just past 20, then the catch-up moves ahead until x is 20 or less and sets `_Stop` again.
    if (x() > maximumBackrange) {
      ismovecak = false;
      _Stop = false;
    }
  } else if (!_Stop && !boosting) {
    // Catch up with the back position, then hold there.
    if (x() > maximumBackrange)
      along(-kSurgeSpeed * ForwordSpeedMultiplier * dt);
    else
      _Stop = true;
  } else if (boosting) {
    // The player's boost pushes it back past x = 160.
    if (x() < kBoostPushX)
      along(kBoostPushSpeed * BackSpeedMultiplier * dt);
    else
      ismovecak = true;
  }
}

void AIRikshawControl::LookAhead() {
  // `changeline` is false while a change is under way, so no ray is cast and no second change
  // starts from here until `EndLaneChange` sets it again.
  if (!israycast || !changeline) return;
  const Transform& t = transform();
  RaycastHit hit;
  // Counted before the cast, so a ray that meets nothing is included.
  ++rays_;
  if (!Physics::Raycast(t.position() + glm::vec3(0.0f, kRayLift, 0.0f), -t.right(),
                        static_cast<float>(Raylength), LayerToAnimate, hit) ||
      !hit.gameObject)
    return;
  if (!hit.gameObject->GetComponent<MoveObject>()) return;
  // Cleared before `line` is called, so whatever `line` sets is not overwritten here.
  changeline = false;
  line(false);
}

void AIRikshawControl::StepLaneChange(float dt) {
  // Zero means that no lane change is running; otherwise the sign gives the direction along z.
  if (movespeed == 0.0f) return;
  Transform& t = transform();
  glm::vec3 p = t.position();
  p.z += movespeed * kLaneChangeRate * dt;
  // The comparison depends on the direction because a step rarely lands exactly on the marker.
  // Going right to 2.68 from 2.60 with a step of 0.15 gives 2.75, which counts as arrived and is
  // set back to 2.68.
  const bool arrived = (movespeed > 0.0f && p.z >= nextPos) || (movespeed < 0.0f && p.z <= nextPos);
  // The change ends on its lane marker, not one frame's step past it.
  if (arrived) p.z = nextPos;
  t.setPosition(p);
  if (arrived) EndLaneChange();
}

// Ends a change in one place: the switching coroutine is stopped so that it cannot act after the
// arrival, zero `movespeed` halts the stepping, and `changeline` lets the look-ahead cast again.
void AIRikshawControl::EndLaneChange() {
  if (switchLineSequence) StopCoroutine(switchLineSequence);
  switchLineSequence = {};
  // After a crash the colliders stay off until the respawn blink has ended.
  if (BoxCollider* box = linechangercollider.get(); box && !crashed_) box->setEnabled(true);
  DoStable();
  movespeed = 0.0f;
  changeline = true;
}

// ----- moveBackword's timers -----

void AIRikshawControl::moveBackword(float time) {
  const double due = Time::timeAsDouble + time;
  // The calls come once a frame while a surge is beyond its range, so their expiries form one span; a
  // call after a pause opens the next span (a third one joins the second).
  constexpr double kGap = 0.25;  // seconds between expiries that still count as one span
  if (back_spans_ > 0 && due <= back_[back_spans_ - 1].last + kGap) {
    // The maximum keeps a call with a shorter time from pulling the end of the span forward.
    back_[back_spans_ - 1].last = std::max(back_[back_spans_ - 1].last, due);
    return;
  }
  // The array is full, so the last span is stretched over the gap. This also keeps the index below
  // within bounds.
  if (back_spans_ == kBackSpans) {
    back_[kBackSpans - 1].last = due;
    return;
  }
  back_[back_spans_++] = {due, due};
}

// Spans are stored in order of time, so looking at the first is enough. The loop continues after
// dropping a finished one, because a long frame may have passed the start of the next as well.
void AIRikshawControl::RunBackTimer() {
  const double now = Time::timeAsDouble;
  // Every expiry clears Ismove: inside a span one expires about every frame.
  while (back_spans_ > 0 && now >= back_[0].first) {
    Ismove = false;
    // The span is still open and stays in place, so a surge begun inside it is cleared again in
    // the next frame.
    if (now < back_[0].last) return;
    // Moves the later spans down, so that the earliest is back at index 0.
    for (int i = 1; i < back_spans_; ++i) back_[i - 1] = back_[i];
    --back_spans_;
  }
}

// ----- Contacts -----

bool AIRikshawControl::CrashesInto(const GameObject& o) {
  // Names are compared whole, so an object tagged as traffic whose name differs in any way from
  // these three counts as a crash.
  return o.CompareTag(tags::kTraffic) && o.name != "boost(Clone)" && o.name != "magnet(Clone)" &&
         o.name != "ContructionArea(Clone)";
}

void AIRikshawControl::OnTriggerEnter(Collider& other) {
  const GameObject& o = other.gameObject();
  if (CrashesInto(o)) Move();
  if (o.CompareTag(tags::kRoadAnimater)) {
    Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
    // Second place is recorded just while the game is running and first place is not yet set; a
    // later contact with the finish changes nothing.
    if (gm && !Endlessgameplaymanger::gameOver && !gm->_1stpos) gm->_2ndpos = true;
  }
}

void AIRikshawControl::SetCollidersEnabled(bool enabled) {
  // The list is a member, so its memory is reused between calls.
  collider_scratch_.clear();
  gameObject().GetComponents<Collider>(collider_scratch_);
  for (Collider* c : collider_scratch_) c->setEnabled(enabled);
}

// Returns the lane centre closest to `z`, with the earlier entry winning a tie. For z = 1.5 and
// the default lanes, 0 is 1.5 away and 2.68 is 1.18 away, so the result is 2.68.
float AIRikshawControl::NearestLane(float z) const {
  float best = z, best_d = std::numeric_limits<float>::infinity();
  const auto consider = [&](float lane) {
    const float d = std::fabs(lane - z);
    if (d < best_d) {
      best_d = d;
      best = lane;
    }
  };
  // `lanes` is empty until `Start` has filled it, and the defaults cover a call made before that.
  if (lanes.empty())
    for (float lane : kDefaultLanes) consider(lane);
  else
    for (float lane : lanes) consider(lane);
  return best;
}

RK_REGISTER(AIRikshawControl) {
  r.field("Instance", &AIRikshawControl::Instance);
  r.field("Ismove", &AIRikshawControl::Ismove);
  r.field("ismovecak", &AIRikshawControl::ismovecak);
  r.field("_Stop", &AIRikshawControl::_Stop);
  r.field("carMesh", &AIRikshawControl::carMesh);
  r.field("israycast", &AIRikshawControl::israycast);
  r.field("Raylength", &AIRikshawControl::Raylength);
  r.field("LayerToAnimate", &AIRikshawControl::LayerToAnimate);
  r.field("LayerChecktochangeline", &AIRikshawControl::LayerChecktochangeline);
  r.field("movespeed", &AIRikshawControl::movespeed);
  r.field("nextPos", &AIRikshawControl::nextPos);
  r.field("vehicleLength", &AIRikshawControl::vehicleLength);
  r.field("changeline", &AIRikshawControl::changeline);
  r.field("STARTRACE", &AIRikshawControl::STARTRACE);
  r.field("carAudioNormal", &AIRikshawControl::carAudioNormal);
  r.field("target", &AIRikshawControl::target);
  r.field("Blast", &AIRikshawControl::Blast);
  r.field("spawnparticle", &AIRikshawControl::spawnparticle);
  r.field("linechangercollider", &AIRikshawControl::linechangercollider);
  r.field("totaldistance", &AIRikshawControl::totaldistance);
  r.field("currentdist", &AIRikshawControl::currentdist);
  r.field("FinshPoint", &AIRikshawControl::FinshPoint);
  r.field("maximumforwordrange", &AIRikshawControl::maximumforwordrange);
  r.field("maximumBackrange", &AIRikshawControl::maximumBackrange);
  r.field("ForwordSpeedMultiplier", &AIRikshawControl::ForwordSpeedMultiplier);
  r.field("BackSpeedMultiplier", &AIRikshawControl::BackSpeedMultiplier);
  r.field("decision", &AIRikshawControl::decision);
  r.field("leftRight", &AIRikshawControl::leftRight);
  r.field("toway", &AIRikshawControl::toway);
  r.field("defaultAnimationSpeed", &AIRikshawControl::defaultAnimationSpeed);
  r.field("defaultRotation", &AIRikshawControl::defaultRotation);
  r.field("leftRotation", &AIRikshawControl::leftRotation);
  r.field("rightRotation", &AIRikshawControl::rightRotation);
  r.field("animationSpeed", &AIRikshawControl::animationSpeed);
  r.field("lanes", &AIRikshawControl::lanes);
  // These three are registered through getters, so a reader gets the value at the time of asking.
  r.property("dodging", [](const AIRikshawControl& a) { return a.dodging(); });
  r.property("crashed", [](const AIRikshawControl& a) { return a.crashed(); });
  r.property("raysThisFrame", [](const AIRikshawControl& a) { return a.raysThisFrame(); });
  r.op("line", &AIRikshawControl::line);
  r.op("OtherLine", &AIRikshawControl::OtherLine);
  r.op("SwitchLine", &AIRikshawControl::SwitchLine);
  r.op("canSwitchLine", &AIRikshawControl::canSwitchLine);
  r.op("DoSway", &AIRikshawControl::DoSway);
  r.op("DoStable", &AIRikshawControl::DoStable);
  r.op("moveBackword", &AIRikshawControl::moveBackword);
  r.op("Move", &AIRikshawControl::Move);
  r.op("AfterColision", &AIRikshawControl::AfterColision);
  // The registered name differs from the method: "MoveToPos" leads to `MoveToPosNamed`.
  r.op("MoveToPos", &AIRikshawControl::MoveToPosNamed);
  r.op("ContinueAfterAd", &AIRikshawControl::ContinueAfterAd);
}

}  // namespace rk
