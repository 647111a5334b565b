// CarControls: creation, the frame, lanes, steering with the lane snap, and the body roll.
#include "endless/car_controls.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "endless/endless_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_source.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/input/input.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "world/car_spawner.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

// Lane guard: a vehicle pushed farther than this from the centre (units) goes back to lane marker 2.
constexpr float kLaneGuard = 25.0f;
// Steering within this distance (units) of the range edge shows no arrow and no roll.
constexpr float kEdgeMargin = 1.25f;
// Lane snap rate: z closes 10 x the distance to the nearest lane per second.
constexpr float kSnapRate = 10.0f;
// Steering rate: z changes by 5 x movespeed per second.
constexpr float kSteerRate = 5.0f;

const Rgba kArrowLit = Rgba::FromBytes(255, 255, 255, 255);
const Rgba kArrowDim = Rgba::FromBytes(255, 255, 255, 35);

float Z(const Transform& t) { return t.position().z; }

// Changes z alone, so sideways steps leave the x set by the drive-in and the height untouched.
void SetZ(Transform& t, float z) {
  glm::vec3 p = t.position();
  p.z = z;
  t.setPosition(p);
}

void SetArrow(const Ref<Image>& image, const Rgba& colour) {
  if (Image* i = image.get()) i->color = colour;
}

}  // namespace

// ----- Creation -----

void CarControls::Awake() {
  // This and the next three assignments come before the garage check, so they hold for the display
  // model as well; any highSpeed set before creation is replaced by 2.
  instance = this;
  isControl = false;
  israycast = true;
  highSpeed = 2;
  in_garage_ = SceneManager::ActiveSceneName() == "Garage";
  if (in_garage_) return;
  Iscollision = Ismove = Ismovecent = false;
  Autoadjusttoline = true;
  // The spawner may not have set its own instance yet when this runs, hence the search through the
  // scene as a second try.
  CarSpawner* spawner = CarSpawner::instance ? CarSpawner::instance : engine().FindObjectOfType<CarSpawner>();
  carSpawner = spawner;
  objectPool = engine().FindObjectOfType<ObjectPool>();
  // FindTarget, LaneGuard and the lane snap all work from this copy. If it stays empty,
  // minDistance stays infinite and the snap never starts.
  if (spawner) candidates = spawner->candidates;
  // Room for the traffic a sweep meets on a crowded road, so sweeps on revives do not allocate.
  ActiveCars.reserve(kSweepReserve);
  traffic_scratch_.reserve(kSweepReserve);
}

void CarControls::Start() {
  if (GameObject* m = magnetObject.get()) m->SetActive(false);
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
    if (ParticleEffect* p = gm->boostParticles.get()) p->Stop();
  // DoSway and DoStable turn this child and not the root, which has to keep the identity rotation.
  // If carMesh is null they do nothing.
  if (Transform* mesh = transform().Find("car mesh")) carMesh = &mesh->gameObject();
  scrollTextureScript = engine().FindObjectOfType<ScrollTexture>();
  std::vector<AudioSource*> sources;
  gameObject().GetComponents<AudioSource>(sources);
  // The order of the audio sources on the object decides their roles. The second one is shared by
  // the boost and the magnet, so both references point at the same source.
  if (!sources.empty()) carAudioNormal = sources[0];
  if (sources.size() > 1) {
    carAudioBoost = sources[1];
    magnetsgield = sources[1];
  }
}

void CarControls::OnDestroy() {
  // A newer instance may already have taken the static in its own Awake; the test keeps this one
  // from clearing it.
  if (instance == this) instance = nullptr;
}

// ----- The frame -----

void CarControls::Update() {
  // In the car garage the rickshaw is a display model: the run's statics (countdown, end of run) may hold
  // values from another scene, so none of the run's per-frame steps apply there.
  if (in_garage_) return;
  if (InRace()) RacePreview();
  // Runs ahead of the ray and the steering, so both work from a position that is back inside the
  // guard.
  LaneGuard();
  AnimateTraffic();
  Stearing();
  // The search follows Stearing, so the snap uses a distance measured before the current move, and
  // the initial infinity holds it off until a marker has been compared. During the shake, closest
  // and minDistance keep their last values here.
  if (!IsVibrate) FindTarget();
  Climb();

  Transform& t = transform();
  // The drive-in takes 0.1 units off x per frame during the countdown and stops once x is 2 or
  // less, so the last step may end just below 2.
  if (Endlessgameplaymanger::count && t.position().x > 2.0f) t.Translate({-0.1f, 0.0f, 0.0f}, true);
  if (Endlessgameplaymanger::gameOver)
    t.Translate({-3.0f * ScrollTexture::scrollSpeed * Time::deltaTime, 0.0f, 0.0f}, true);

  const float z = Z(t);
  CarSpawner* spawner = carSpawner.get();
  // The bonus is paid on the side of the road whose traffic does not run in the vehicle's own
  // direction. It is 200 coins per unit of distance, so 0.01 covered in a frame adds 2. At exactly
  // z = 0 neither side counts and nothing is paid.
  if (spawner && ((z < 0.0f && !spawner->leftSameDirection) || (z > 0.0f && !spawner->rightSameDirection))) {
    if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
      gm->extraCoins += (Endlessgameplaymanger::distance - lastDistance) * 200.0f;
  }
  // Updated on frames without a bonus too; otherwise the first frame on the oncoming side would
  // pay for all the distance covered since the last one there.
  lastDistance = Endlessgameplaymanger::distance;
}

// Measures the way to the finish, as totaldistance while waiting and as currentdist once the
// opponent reports that the race has started. The finish is looked up by tag only while the
// reference is empty, the opponent on each call.
void CarControls::RacePreview() {
  if (!FinshPoint) FinshPoint = engine().FindWithTag(tags::kRoadAnimater);
  GameObject* finish = FinshPoint.get();
  GameObject* opponent = engine().FindWithTag(tags::kAI);
  bool racing = false;
  if (opponent) {
    for (const auto& c : opponent->components()) {
      // The flag is read by its registered name, so this code needs no knowledge of the opponent's
      // class. The first component with such a field decides, and a value that is not a bool
      // leaves racing false.
      const TypeInfo* type = Registry::Of(*c);
      if (!type || !type->FindField("STARTRACE")) continue;
      MemberResult r = Registry::Get(c.get(), *type, "STARTRACE");
      if (const bool* b = std::get_if<bool>(&r.value)) racing = *b;
      break;
    }
  }
  if (racing) {
    if (!finish) return;
    currentdist = glm::distance(finish->transform().position(), transform().position());
    // The distance is negated so that the slider rises towards the finish: 40 units away gives
    // -40, and arrival gives 0.
    if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance)
      if (Slider* p1 = gm->P1.get()) p1->SetValue(-currentdist);
  } else if (finish) {
    // Overwritten on each frame before the start, so what remains during the race is the last
    // distance measured while waiting.
    totaldistance = glm::distance(finish->transform().position(), transform().position());
  } else {
    Debug::Log("finsih poit not missing");
  }
}

void CarControls::LaneGuard() {
  const float z = Z(transform());
  // More than two markers are needed because index 2 is read. The whole position is copied, so x
  // and y also become those of the centre marker.
  if ((z < -kLaneGuard || z > kLaneGuard) && candidates.size() > 2)
    if (GameObject* centre = candidates[2].get()) transform().setPosition(centre->transform().position());
}

// ----- Lanes -----

GameObject* CarControls::FindTarget() {
  // Resetting the distance first makes each search independent of the last. If no marker can be
  // used it stays infinite, which blocks the snap, although closest may still hold an earlier
  // marker.
  minDistance = std::numeric_limits<float>::infinity();
  if (candidates.empty()) return nullptr;
  const float z = Z(transform());
  for (const Ref<GameObject>& marker : candidates) {
    GameObject* m = marker.get();
    if (!m) continue;
    const float d = std::fabs(Z(m->transform()) - z);
    // The strict comparison keeps the first marker in list order on a tie: at z = 1 between
    // markers at 0 and 2, the one listed earlier wins.
    if (d < minDistance) {
      closest = m;
      minDistance = d;
    }
  }
  return closest.get();
}

// Expects s to be -1 or 1; multiplying by it mirrors the axis so one test serves both directions.
// From z = 1 with s = -1, a marker at 0 lies 1 ahead, while one at 2 gives -1 and is ignored. A
// marker exactly at z does not count as ahead.
float CarControls::DistanceToLaneAhead(float z, float s) const {
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<GameObject>& marker : candidates) {
    if (GameObject* m = marker.get()) {
      const float ahead = s * (Z(m->transform()) - z);
      if (ahead > 0.0f) best = std::min(best, ahead);
    }
  }
  return best;
}

// Shortens a step that is longer than the distance and keeps its sign: -0.8 with 0.5 left becomes
// -0.5. An infinite distance, meaning no lane ahead, leaves the step unchanged.
float CarControls::BoundedStep(float step, float distance_to_lane) {
  if (!(std::fabs(step) > distance_to_lane)) return step;
  return std::copysign(distance_to_lane, step);
}

// ----- Steering -----

void CarControls::Stearing() {
  // Checked here as well as in Update because this method is registered as an operation and can be
  // called without going through Update.
  if (in_garage_) return;
  Transform& t = transform();
  if (ProgressPrefs::Get().GetInt("touchControls") == 0) {
    Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
    // The screen is split at its middle, with the half width rounded down. A pointer exactly on
    // that value is in neither half, so it neither steers nor snaps.
    const int half = Screen::width / 2;
    const float px = Input::mousePosition().x;
    const bool inLeft = px < static_cast<float>(half);
    const bool inRight = px > static_cast<float>(half);
    // Steering needs the button held off the UI, control granted, no bounce under way and no press
    // claimed by the run manager. If one of these fails, the frame goes to the snap branch
    // instead.
    const bool held = Input::GetMouseButton(0) && !EventSystem::IsPointerOverGameObject() && !Iscollision &&
                      isControl && !(gm && gm->mousbuttondown);
    const float dt = Time::deltaTime;
    if (held) {
      Autoadjusttoline = true;
      const float z = Z(t);
      if (inLeft && z > -LeftmoveRange) {
        SetZ(t, z - kSteerRate * movespeed * dt);
        // The arrow and roll are judged on z after the step. With the default range of 5.36 and
        // margin of 1.25 they stop at 4.11, so the body levels out before the edge is reached.
        if (Z(t) > -(LeftmoveRange - kEdgeMargin)) {
          if (gm) SetArrow(gm->LEFT, kArrowLit);
          DoSway(true);
        } else {
          DoStable();
        }
      } else if (inRight && z < RightmoveRange) {
        SetZ(t, z + kSteerRate * movespeed * dt);
        if (Z(t) < RightmoveRange - kEdgeMargin) {
          if (gm) SetArrow(gm->RIGHT, kArrowLit);
          DoSway(false);
        } else {
          DoStable();
        }
      }
    } else {
      const float z = Z(t);
      // The finite test matters: with no marker measured, the step and the distance ahead would
      // both be infinite and z would be lost.
      const bool free = !IsVibrate && !Iscollision && Autoadjusttoline && std::isfinite(minDistance);
      // The direction comes from the pointer's half of the screen, not from the side of the
      // nearest marker. The vehicle therefore keeps drifting the way it was steered, to the next
      // lane there, as long as the pointer stays in that half.
      float s = 0.0f;
      if (inLeft && z > -LeftmoveRange && free)
        s = -1.0f;
      else if (inRight && z < RightmoveRange && free)
        s = 1.0f;
      if (s != 0.0f) {
        // The snap never carries the vehicle past the next lane in its direction; below 0.1 s a frame it
        // cannot reach it anyway, so normal frames keep the plain 10 x distance rate.
        const float step = BoundedStep(s * kSnapRate * minDistance * dt, DistanceToLaneAhead(z, s));
        // With the nearest lane 0.5 away and a 0.02 s frame the step is 10 x 0.5 x 0.02 = 0.1. It
        // shrinks with the distance, so the vehicle eases into the lane.
        SetZ(t, z + step);
      }
      DoStable();
      if (gm) {
        SetArrow(gm->RIGHT, kArrowDim);
        SetArrow(gm->LEFT, kArrowDim);
      }
    }
  }
  // Kept outside the control-mode test so that a bounce runs in whichever mode is set. Steering
  // and snap are both blocked while Iscollision is set, so they do not compete with it for z.
  if (Iscollision) BounceBack();
}

// ----- Body roll -----

void CarControls::DoSway(bool isLeft) {
  GameObject* mesh = carMesh.get();
  if (!mesh) return;
  // The UFO is tested first, so its angles and duration apply even if jetbool is set too.
  if (Ufo)
    DOLocalRotate(mesh->transform(), isLeft ? UleftRotation : UrightRotation, UanimationSpeed);
  else if (jetbool)
    DOLocalRotate(mesh->transform(), isLeft ? JetleftRotation : JetrightRotation, JetanimationSpeed);
  else
    DOLocalRotate(mesh->transform(), isLeft ? leftRotation : rightRotation, animationSpeed);
}

// The upright pose and its duration are shared by the rickshaw, UFO and jet, unlike the sway
// angles.
void CarControls::DoStable() {
  if (GameObject* mesh = carMesh.get())
    DOLocalRotate(mesh->transform(), defaultRotation, defaultAnimationSpeed);
}

// Slowing from 9 gives 6, while 6.5 is left alone because the limit is 7. Passing false does not
// bring back the earlier speed: it sets highSpeed, whatever the speed was before.
void CarControls::slowdown(bool slow) {
  if (slow) {
    if (ScrollTexture::scrollSpeed > 7.0f) ScrollTexture::scrollSpeed = 6.0f;
  } else {
    ScrollTexture::scrollSpeed = static_cast<float>(highSpeed);
  }
}

void CarControls::vibrateoff() {
  // Clearing the flag lets the snap run again and lets Update resume its search for the nearest
  // lane.
  IsVibrate = false;
  if (Animator* a = Vibrater.get()) a->Play("default");
}

// ----- Helpers -----

bool CarControls::InRace() const { return ProgressPrefs::Get().GetInt("Multiplayer") == 1; }

// Exposes fields and operations under string names. Code that looks members up by name, as
// RacePreview does with STARTRACE, depends on the exact spelling, so a renamed member should keep
// its registered string.
RK_REGISTER(CarControls) {
  r.field("instance", &CarControls::instance);
  // Lanes and steering.
  r.field("candidates", &CarControls::candidates);
  r.field("closest", &CarControls::closest);
  r.field("minDistance", &CarControls::minDistance);
  r.field("movespeed", &CarControls::movespeed);
  r.field("LeftmoveRange", &CarControls::LeftmoveRange);
  r.field("RightmoveRange", &CarControls::RightmoveRange);
  r.field("isControl", &CarControls::isControl);
  r.field("Autoadjusttoline", &CarControls::Autoadjusttoline);
  r.field("IsVibrate", &CarControls::IsVibrate);
  r.field("Iscollision", &CarControls::Iscollision);
  r.field("Ismove", &CarControls::Ismove);
  r.field("Ismovecent", &CarControls::Ismovecent);
  r.field("israycast", &CarControls::israycast);
  // Speed.
  r.field("highSpeed", &CarControls::highSpeed);
  r.field("boostSpeed", &CarControls::boostSpeed);
  r.field("boostLength", &CarControls::boostLength);
  r.field("isboost", &CarControls::isboost);
  // Body roll.
  r.field("leftRotation", &CarControls::leftRotation);
  r.field("rightRotation", &CarControls::rightRotation);
  r.field("animationSpeed", &CarControls::animationSpeed);
  r.field("UleftRotation", &CarControls::UleftRotation);
  r.field("UrightRotation", &CarControls::UrightRotation);
  r.field("UanimationSpeed", &CarControls::UanimationSpeed);
  r.field("JetleftRotation", &CarControls::JetleftRotation);
  r.field("JetrightRotation", &CarControls::JetrightRotation);
  r.field("JetanimationSpeed", &CarControls::JetanimationSpeed);
  r.field("defaultRotation", &CarControls::defaultRotation);
  r.field("defaultAnimationSpeed", &CarControls::defaultAnimationSpeed);
  // References.
  r.field("carMesh", &CarControls::carMesh);
  r.field("Vibrater", &CarControls::Vibrater);
  r.field("carAudioNormal", &CarControls::carAudioNormal);
  // Refers to the same audio source as magnetsgield after Start, so a change made through one name
  // shows through the other.
  r.field("carAudioBoost", &CarControls::carAudioBoost);
  r.field("magnetsgield", &CarControls::magnetsgield);
  r.field("carSpawner", &CarControls::carSpawner);
  r.field("objectPool", &CarControls::objectPool);
  r.field("scrollTextureScript", &CarControls::scrollTextureScript);
  r.field("FinshPoint", &CarControls::FinshPoint);
  r.field("totaldistance", &CarControls::totaldistance);
  r.field("currentdist", &CarControls::currentdist);
  r.field("lastDistance", &CarControls::lastDistance);
  // Forward ray, collisions, crash.
  r.field("Raylength", &CarControls::Raylength);
  r.field("LayerToAnimate", &CarControls::LayerToAnimate);
  r.field("Stopcollisiondetection", &CarControls::Stopcollisiondetection);
  r.field("isrevive", &CarControls::isrevive);
  r.field("vibrateOnHit", &CarControls::vibrateOnHit);
  r.field("CollisionParticles", &CarControls::CollisionParticles);
  r.field("Blast", &CarControls::Blast);
  r.field("spawnparticle", &CarControls::spawnparticle);
  r.field("MagnetParticles", &CarControls::MagnetParticles);
  r.field("fuelParticles", &CarControls::fuelParticles);
  r.field("target", &CarControls::target);
  r.field("Rikshawbody", &CarControls::Rikshawbody);
  r.field("Tank", &CarControls::Tank);
  r.field("UFO", &CarControls::UFO);
  r.field("Jet", &CarControls::Jet);
  r.field("crash", &CarControls::crash);
  r.field("motorRider", &CarControls::motorRider);
  // Power-ups and transformations.
  r.field("boosteffect", &CarControls::boosteffect);
  r.field("ufoparticle", &CarControls::ufoparticle);
  r.field("magnet", &CarControls::magnet);
  r.field("magnetObject", &CarControls::magnetObject);
  r.field("coinMagnetTime", &CarControls::coinMagnetTime);
  r.field("shadow", &CarControls::shadow);
  r.field("jetbool", &CarControls::jetbool);
  r.field("Ufo", &CarControls::Ufo);
  r.field("IsClimb", &CarControls::IsClimb);
  r.field("Climbed", &CarControls::Climbed);
  r.field("TruckToClimb", &CarControls::TruckToClimb);
  r.field("Truckdefaultcons", &CarControls::Truckdefaultcons);
  r.field("Rikshawposition", &CarControls::Rikshawposition);
  r.field("Truckposition", &CarControls::Truckposition);
  r.field("TruckParent", &CarControls::TruckParent);
  r.field("TruckTojump", &CarControls::TruckTojump);
  r.field("ActiveCars", &CarControls::ActiveCars);
  // Operations.
  r.op("FindTarget", &CarControls::FindTarget);
  // Stearing, FindTarget, AnimateTraffic and Climb also run from Update. Calling one by name in
  // the same frame therefore does its work a second time.
  r.op("Stearing", &CarControls::Stearing);
  r.op("DoSway", &CarControls::DoSway);
  r.op("DoStable", &CarControls::DoStable);
  r.op("slowdown", &CarControls::slowdown);
  r.op("vibrateoff", &CarControls::vibrateoff);
  r.op("AnimateTraffic", &CarControls::AnimateTraffic);
  r.op("Move", &CarControls::Move);
  r.op("AfterColision", &CarControls::AfterColision);
  // The registered name leads to the wrapper with plain arguments, since the full MoveToPos takes
  // a curve and a member function pointer.
  r.op("MoveToPos", &CarControls::MoveToPosNamed);
  r.op("revive", &CarControls::revive);
  r.op("ContinueAfterAd", &CarControls::ContinueAfterAd);
  r.op("stopeffectoncrash", &CarControls::stopeffectoncrash);
  r.op("Crash", &CarControls::Crash);
  r.op("BoostEffectPlay", &CarControls::BoostEffectPlay);
  r.op("FuelRefill", &CarControls::FuelRefill);
  r.op("useMagnet", &CarControls::useMagnet);
  r.op("FunStart", &CarControls::FunStart);
  r.op("TakeOffComplete", &CarControls::TakeOffComplete);
  r.op("FinishFun", &CarControls::FinishFun);
  r.op("Climb", &CarControls::Climb);
  r.op("Finishjump", &CarControls::Finishjump);
  r.op("ActivateTank", &CarControls::ActivateTank);
  r.op("FinishJumptotank", &CarControls::FinishJumptotank);
  r.op("TanktoRikshaw", &CarControls::TanktoRikshaw);
  r.op("ActivateUfo", &CarControls::ActivateUfo);
  r.op("UFOLOOP", &CarControls::UFOLOOP);
  r.op("FinishjumpTOufo", &CarControls::FinishjumpTOufo);
  r.op("UFotoRikshaw", &CarControls::UFotoRikshaw);
  r.op("ActiveTrafficvehicles", &CarControls::ActiveTrafficvehicles);
  // Phases: which one runs ("" none, "truck", "jump", "tank", "ufo", "jet"), a jet ride waiting for it to
  // end, and the crash hop under way.
  r.property("phase", [](const CarControls& c) { return std::string(c.phaseName()); });
  // These last three are computed by getters from private state, so they cannot drift from the
  // phase that is really running.
  r.property("jetWaiting", [](const CarControls& c) { return c.jetWaiting(); });
  r.property("hopping", [](const CarControls& c) { return c.hopping(); });
}

}  // namespace rk
