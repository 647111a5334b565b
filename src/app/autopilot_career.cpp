#include "app/autopilot_career.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "app/game_app.h"
#include "app/replay.h"
#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "career/map_traffic.h"
#include "career/route_guidance.h"
#include "career/traffic_signal.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/career_scene.h"

namespace rk {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMinPointGap = 0.5f;      // m: route points closer than this are one point
constexpr float kTurningDegrees = 12.0f;  // heading error that means the rickshaw is in a turn
constexpr float kTurnDegrees = 20.0f;     // a bend sharper than this is a turn to slow down for
constexpr float kTurnSight = 80.0f;       // m ahead that turns and lights are looked for
constexpr float kGoalBlend = 30.0f;       // m before the stop over which the lane moves to the stop's
constexpr float kGasBelow = 0.5f;         // m/s under the wanted speed: gas
constexpr float kBrakeAbove = 0.8f;       // m/s over it: brake
constexpr float kNose = 1.3f;             // m from the rickshaw's centre to its nose
constexpr float kLightSide = 5.0f;        // m across the route within which a light volume is ours
constexpr float kLaneHalfWidth = 1.6f;    // m either side of the lane's middle that is in the lane
constexpr float kTrafficGap = 3.0f;
constexpr float kSteerLead = 0.15f;    // s ahead that the heading error is foreseen when steering
constexpr float kYieldReach = 25.0f;   // m around the rickshaw that crossing traffic is watched
constexpr float kYieldSeconds = 3.0f;  // s ahead that a crossing vehicle's path is foreseen
constexpr float kYieldMiss = 4.5f;  // m: a crossing vehicle foreseen nearer than this is given way to     //
                                    // m kept to the vehicle ahead
constexpr float kHardBraking = 5.0f;  // m/s²: an amber light is run when stopping needs more
constexpr int kStuckFrames = 150;     // frames at a standstill with the way open before backing off
constexpr int kBackingFrames = 60;    // frames of backing off
constexpr int kFuelVideoTries = 3;    // rewarded-fuel attempts before giving up on the empty tank
constexpr float kClear = 1.0e6f;

glm::vec3 Ground(glm::vec3 p) { return {p.x, 0.0f, p.z}; }

// Left of a direction on the ground plane (x east, z north, y up).
glm::vec3 LeftOf(const glm::vec3& d) { return {-d.z, 0.0f, d.x}; }

// The hold buttons, in the order of CareerAutopilot::Wanted.
const std::string kHoldButtons[4] = {career_ui::kGas, career_ui::kBrake, career_ui::kLeft, career_ui::kRight};

}  // namespace

// Presses or lifts one hold button through its hold control, as a finger would (the scenario's `hold`);
// a recording notes it. The controls are found by name once per scene.
bool CareerAutopilot::SetHold(GameApp& app, int button, bool want) {
  Ref<EventTrigger>& control = holdControls_[static_cast<size_t>(button)];
  if (!control) {
    GameObject* o = app.engine().Find(kHoldButtons[button]);
    control = o ? o->GetComponent<EventTrigger>() : nullptr;
  }
  EventTrigger* t = control.get();
  if (!t || !t->isActiveAndEnabled()) return false;
  (want ? t->onPointerDown : t->onPointerUp).Invoke();
  if (ReplayRecorder* r = app.recorder()) r->Command((want ? "hold " : "release ") + kHoldButtons[button]);
  return true;
}

CareerAutopilot::CareerAutopilot(CareerAutopilotSettings settings) : settings_(settings) {
  points_.reserve(256);
  for (std::vector<glm::vec3>& leg : legPoints_) leg.reserve(256);
  lights_.reserve(32);
  cars_.reserve(64);
  signals_.reserve(32);
  mapCars_.reserve(64);
  along_.reserve(256);
  found_.reserve(64);
}

bool CareerAutopilot::ClickWhenReady(GameApp& app, const char* button) {
  if (dwell_button_ != button) {
    dwell_button_ = button;
    dwell_frames_ = 0;
  }
  if (cooldown_ > 0 || ++dwell_frames_ < settings_.panelDwellFrames) return false;
  if (!app.ui().Click(button, nullptr)) return false;
  ++counters_.clicks;
  cooldown_ = settings_.clickCooldownFrames;
  dwell_button_ = nullptr;
  return true;
}

// True while a panel or prompt is up (then nothing is driven).
bool CareerAutopilot::HandlePanels(GameApp& app) {
  UISystem& ui = app.ui();
  const auto up = [&ui](const char* name) {
    const Button* b = ui.FindButton(name);
    return b && b->interactable;
  };
  if (ui.FindButton("RateButton")) {
    static const char* const kStars[5] = {"Star1Button", "Star2Button", "Star3Button", "Star4Button",
                                          "Star5Button"};
    if (!rated_star_) {
      if (ClickWhenReady(app, kStars[std::clamp(settings_.stars, 1, 5) - 1])) rated_star_ = true;
    } else {
      ClickWhenReady(app, "RateButton");
    }
    return true;
  }
  rated_star_ = false;
  if (ui.FindButton("NextButton") || ui.FindButton("FailedRestartButton")) {
    if (settings_.playOn) {
      if (up("NextButton")) ClickWhenReady(app, "NextButton");
      if (up("FailedRestartButton")) ClickWhenReady(app, "FailedRestartButton");
    }
    return true;
  }
  if (ui.FindButton("GiveUpButton")) {
    // An empty tank: fuel for a rewarded ad, a few times; then the level is given up.
    if (fuel_video_tries_ < kFuelVideoTries) {
      if (ClickWhenReady(app, "FuelVideoButton")) ++fuel_video_tries_;
    } else if (ClickWhenReady(app, "GiveUpButton")) {
      fuel_video_tries_ = 0;
    }
    return true;
  }
  if (up("ResumeButton")) {
    ClickWhenReady(app, "ResumeButton");
    return true;
  }
  if (up("StartEngineButton")) {
    ClickWhenReady(app, "StartEngineButton");
    return true;
  }
  if (up("SkipButton")) {
    ClickWhenReady(app, "SkipButton");
    return true;
  }
  dwell_button_ = nullptr;
  return false;
}

// The active leg of the guidance and its stop; false when none is shown.
namespace {

// A route's legs in the order they are driven: the guidance and the stop at its end.
struct LegOf {
  Ref<GameObject> LevelHandler::*path;
  Ref<GameObject> LevelHandler::*goal;
};
constexpr LegOf kLegs[4] = {{&LevelHandler::fuelpath, &LevelHandler::fuelpoint},
                            {&LevelHandler::Pickpath, &LevelHandler::Pickpoint},
                            {&LevelHandler::Droppath, &LevelHandler::Droppoint},
                            {&LevelHandler::Repairpath, &LevelHandler::Repairpoint}};

}  // namespace

// A new route: the route points of its legs as the level laid them out. Taken before a leg's guidance
// runs, which moves the point it starts from along with the rickshaw.
void CareerAutopilot::Snapshot() {
  LevelHandler* route = LevelHandler::Instance;
  if (route == route_.get()) return;
  route_ = route;
  leg_ = goal_ = nullptr;
  for (size_t i = 0; i < 4; ++i) {
    std::vector<glm::vec3>& out = legPoints_[i];
    out.clear();
    const GameObject* path = route ? (route->*kLegs[i].path).get() : nullptr;
    const auto* nav = path ? path->GetComponent<MinimapNavigation>() : nullptr;
    if (!nav) continue;
    for (const Ref<GameObject>& p : nav->Points)
      if (const GameObject* o = p.get()) out.push_back(Ground(o->transform().position()));
  }
}

bool CareerAutopilot::TakeLeg() {
  const LevelHandler* route = LevelHandler::Instance;
  if (!route || route != route_.get()) return false;
  size_t index = 0;
  GameObject* path = nullptr;
  for (; index < 4; ++index) {
    GameObject* o = (route->*kLegs[index].path).get();
    if (o && o->activeInHierarchy()) {
      path = o;
      break;
    }
  }
  if (!path) return false;
  if (path == leg_.get()) return points_.size() >= 2;
  leg_ = path;
  goal_ = (route->*kLegs[index].goal).get();
  tracked_ = false;
  segment_ = 0;
  points_.clear();
  along_.clear();
  for (const glm::vec3& at : legPoints_[index]) {
    if (!points_.empty() && glm::distance(points_.back(), at) < kMinPointGap) continue;
    along_.push_back(points_.empty() ? 0.0f : along_.back() + glm::distance(points_.back(), at));
    points_.push_back(at);
  }
  goal_offset_ = settings_.laneOffset;
  if (const GameObject* g = goal_.get(); g && points_.size() >= 2) {
    const glm::vec3 d = glm::normalize(points_.back() - points_[points_.size() - 2]);
    goal_offset_ = glm::dot(Ground(g->transform().position()) - points_.back(), LeftOf(d));
  }
  ++counters_.legs;
  if (points_.size() < 2) return false;
  FindLights();
  cars_.clear();
  mapCars_.clear();
  Engine::current().FindObjectsOfType(mapCars_);
  for (MapTrafficCar* c : mapCars_) cars_.emplace_back(c);
  return true;
}

// Where the rickshaw is along the leg: the nearest point of the route, searched a few segments ahead of the
// last (the whole route when the leg is new), so the position only moves forwards.
void CareerAutopilot::Track(const glm::vec3& at) {
  const int last = static_cast<int>(points_.size()) - 2;
  const int from = tracked_ ? segment_ : 0;
  const int to = tracked_ ? std::min(segment_ + 3, last) : last;
  float best = kClear;
  for (int i = from; i <= to; ++i) {
    const glm::vec3 a = points_[static_cast<size_t>(i)], b = points_[static_cast<size_t>(i) + 1];
    const float len = along_[static_cast<size_t>(i) + 1] - along_[static_cast<size_t>(i)];
    const float t = std::clamp(glm::dot(at - a, b - a) / std::max(len * len, 1e-6f), 0.0f, 1.0f);
    const float d = glm::distance(at, a + (b - a) * t);
    if (d < best - 0.01f) {
      best = d;
      segment_ = i;
      at_ = along_[static_cast<size_t>(i)] + t * len;
    }
  }
  tracked_ = true;
}

float CareerAutopilot::LaneOffsetAt(float s) const {
  const float to_end = along_.back() - s;
  if (to_end >= kGoalBlend) return settings_.laneOffset;
  const float k = std::clamp(1.0f - to_end / kGoalBlend, 0.0f, 1.0f);
  return settings_.laneOffset + (goal_offset_ - settings_.laneOffset) * k;
}

glm::vec3 CareerAutopilot::PointAt(float s, float offset) const {
  const size_t n = points_.size();
  size_t i = 0;
  while (i + 2 < n && along_[i + 1] < s) ++i;
  const glm::vec3 a = points_[i], b = points_[i + 1];
  const float len = std::max(along_[i + 1] - along_[i], 1e-4f);
  const glm::vec3 d = (b - a) / len;
  // Past the end the route goes straight on, through the stop's volume.
  return a + d * (s - along_[i]) + LeftOf(d) * offset;
}

// The speed wanted here: cruising, slowing for the turns ahead, and rolling into the stop at its end.
float CareerAutopilot::SpeedLimit(const Vehicle& vehicle) {
  const float a = settings_.braking;
  float limit = settings_.cruiseSpeed;
  for (size_t k = static_cast<size_t>(segment_) + 1; k + 1 < points_.size(); ++k) {
    const float d = along_[k] - at_;
    if (d > kTurnSight) break;
    const glm::vec3 in = glm::normalize(points_[k] - points_[k - 1]);
    const glm::vec3 out = glm::normalize(points_[k + 1] - points_[k]);
    const float turn = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)) * 180.0f / kPi;
    if (turn < kTurnDegrees) continue;
    const float corner = settings_.cornerSpeed;
    limit = std::min(limit, std::sqrt(corner * corner + 2.0f * a * std::max(d - kNose, 0.0f)));
  }
  const float to_end = along_.back() - at_;
  const GameObject* goal = goal_.get();
  const bool goal_open = goal && goal->activeInHierarchy();
  if (goal_open) {
    const float v = settings_.stopSpeed;
    limit = std::min(limit, std::sqrt(v * v + 2.0f * a * std::max(to_end, 0.0f)));
  } else {
    // The stop is not open yet (the passengers are still boarding): wait before it.
    limit = std::min(limit, std::sqrt(2.0f * a * std::max(to_end - 4.0f, 0.0f)));
  }
  if (settings_.obeyLights) limit = RedLightLimit(vehicle.forwardSpeed(), limit);
  const Transform& t = vehicle.transform();
  return TrafficLimit(Ground(t.position()), glm::normalize(Ground(t.forward()) + glm::vec3(0, 0, 1e-6f)),
                      vehicle.forwardSpeed(), limit);
}

// Where a point lies along the leg: metres along it and the route's direction there, for points within
// `side` metres of the route; false for points farther off.
bool CareerAutopilot::Locate(const glm::vec3& p, float side, float& s, glm::vec3& dir, int from,
                             int to) const {
  float best = side;
  bool found = false;
  for (int i = from; i <= to; ++i) {
    const glm::vec3 a = points_[static_cast<size_t>(i)], b = points_[static_cast<size_t>(i) + 1];
    const float len = along_[static_cast<size_t>(i) + 1] - along_[static_cast<size_t>(i)];
    const float t = std::clamp(glm::dot(p - a, b - a) / std::max(len * len, 1e-6f), 0.0f, 1.0f);
    const float d = glm::distance(p, a + (b - a) * t);
    if (d < best) {
      best = d, found = true;
      s = along_[static_cast<size_t>(i)] + t * len;
      dir = (b - a) / std::max(len, 1e-4f);
    }
  }
  return found;
}

// The lights on the leg that control the way it drives: every junction signal's red-light volumes, and
// red-light volumes of no signal (red while they are on).
void CareerAutopilot::FindLights() {
  lights_.clear();
  signals_.clear();
  const Engine& e = Engine::current();
  e.FindObjectsOfType(signals_);
  const int last = static_cast<int>(points_.size()) - 2;
  const auto add = [&](GameObject* volume, TrafficSignal* signal, int axis) {
    const auto* box = volume->GetComponent<BoxCollider>();
    if (!box) return;
    float s = 0.0f;
    glm::vec3 dir{0.0f};
    if (!Locate(Ground(volume->transform().position()), kLightSide, s, dir, 0, last)) return;
    // Only a light facing the way driven fines (within about 84 degrees of it).
    if (glm::dot(volume->transform().forward(), dir) < 0.1f) return;
    lights_.push_back({volume, signal, axis, s, box->size.z * 0.5f});
  };
  for (TrafficSignal* signal : signals_)
    for (int axis = 0; axis < 2; ++axis)
      for (const Ref<GameObject>& v : signal->volumes[static_cast<size_t>(axis)])
        if (GameObject* o = v.get()) add(o, signal, axis);
  found_.clear();
  e.FindGameObjectsWithTag("redlight", found_);
  for (GameObject* o : found_) {
    const Transform* parent = o->transform().parent();
    if (!parent || !parent->gameObject().GetComponent<TrafficSignal>()) add(o, nullptr, 0);
  }
}

// Slows to a stop before a red light ahead on the leg. At amber it stops when it comfortably can, and
// drives on when it is too close to stop, as a driver would.
float CareerAutopilot::RedLightLimit(float speed, float limit) {
  for (const LegLight& light : lights_) {
    // Metres from the rickshaw's nose to the volume's near edge, and to where it stops for a red.
    const float to_edge = light.along - light.halfDepth - (at_ + kNose);
    const float to_stop = to_edge - settings_.stopLineMargin;
    if (to_edge < -2.0f * light.halfDepth || to_stop > kTurnSight) continue;
    bool red = false;
    if (const TrafficSignal* signal = light.signal.get()) {
      const SignalLight shown = signal->Light(light.axis);
      red = shown == SignalLight::Red ||
            (shown == SignalLight::Amber && to_stop > 0.0f && speed * speed <= 2.0f * kHardBraking * to_stop);
    } else if (const GameObject* v = light.volume.get()) {
      red = v->activeInHierarchy();
    }
    if (!red) continue;
    if (to_edge <= 0.0f && speed > 1.0f) continue;  // already into it: clear the junction
    const float v = std::sqrt(2.0f * settings_.braking * std::max(to_stop, 0.0f));
    if (v < limit) {
      limit = v;
      if (to_stop < 6.0f) ++counters_.lightWaitFrames;
    }
  }
  return limit;
}

// Keeps a gap behind the map's traffic ahead in the rickshaw's lane, going its way, and gives way to a
// vehicle that would come too close in the next seconds (cross traffic at a junction without lights).
float CareerAutopilot::TrafficLimit(const glm::vec3& at, const glm::vec3& forward, float speed, float limit) {
  const int last = static_cast<int>(points_.size()) - 2;
  const int to = std::min(segment_ + 4, last);
  for (const Ref<MapTrafficCar>& ref : cars_) {
    const MapTrafficCar* car = ref.get();
    if (!car || !car->isActiveAndEnabled()) continue;
    const glm::vec3 p = Ground(car->transform().position());
    const glm::vec3 r = p - at;
    if (glm::dot(r, r) < kYieldReach * kYieldReach && glm::dot(r, forward) > 0.0f) {
      // Closest approach with both keeping their speed.
      const glm::vec3 closing = Ground(car->transform().forward()) * car->speed - forward * speed;
      const float c2 = glm::dot(closing, closing);
      const float t = c2 > 1e-4f ? std::clamp(-glm::dot(r, closing) / c2, 0.0f, kYieldSeconds) : 0.0f;
      const glm::vec3 miss = r + closing * t;
      const bool crossing = std::fabs(glm::dot(Ground(car->transform().forward()), forward)) < 0.7f;
      if (crossing && car->speed > 0.5f && glm::dot(miss, miss) < kYieldMiss * kYieldMiss) limit = 0.0f;
    }
    float s = 0.0f;
    glm::vec3 dir{0.0f};
    if (!Locate(p, settings_.laneOffset * 2.0f, s, dir, segment_, to)) continue;
    const float ahead = s - at_;
    if (ahead <= 0.0f || ahead > kTurnSight) continue;
    if (glm::dot(Ground(car->transform().forward()), dir) < 0.5f) continue;
    if (std::fabs(glm::dot(p - PointAt(s, 0.0f), LeftOf(dir)) - LaneOffsetAt(s)) > kLaneHalfWidth) continue;
    const float room = ahead - car->halfLength - kNose - kTrafficGap;
    limit = std::min(limit, car->speed + std::sqrt(2.0f * settings_.braking * std::max(room, 0.0f)));
    if (room <= 0.0f) limit = 0.0f;
  }
  return limit;
}

void CareerAutopilot::Drive(Vehicle& vehicle, Wanted& want) {
  if (!TakeLeg()) {
    want.brake = vehicle.forwardSpeed() > 0.5f;
    return;
  }
  const Transform& t = vehicle.transform();
  const glm::vec3 at = Ground(t.position());
  Track(at);
  ++counters_.drivingFrames;
  const float speed = vehicle.forwardSpeed();
  const glm::vec3 fwd = glm::normalize(Ground(t.forward()) + glm::vec3(0, 0, 1e-6f));
  const float look = settings_.lookAhead + settings_.lookAheadPerSpeed * std::max(speed, 0.0f);
  const float s = at_ + look;
  const glm::vec3 target = PointAt(s, LaneOffsetAt(s));
  const glm::vec3 to = target - at;
  const float error =
      std::atan2(glm::dot(to, glm::vec3(fwd.z, 0.0f, -fwd.x)), glm::dot(to, fwd)) * 180.0f / kPi;
  float limit = SpeedLimit(vehicle);
  // Still turning: at corner speed until the rickshaw points along its lane again.
  if (std::fabs(error) > kTurningDegrees) limit = std::min(limit, settings_.cornerSpeed);

  if (backing_frames_ > 0) {
    // Backing off an obstacle: reverse with the wheel turned the other way.
    --backing_frames_;
    want.brake = true;
    want.left = error > 0.0f;
    want.right = error < 0.0f;
    return;
  }
  if (limit > 1.0f && std::fabs(speed) < 0.3f) {
    if (++stuck_frames_ > kStuckFrames) {
      stuck_frames_ = 0;
      backing_frames_ = kBackingFrames;
      ++counters_.recoveries;
    }
  } else {
    stuck_frames_ = 0;
  }
  // The front wheel turns at a finite rate: steer on the error a moment ahead, so the holds do not
  // overshoot the lane.
  const float lead = error + kSteerLead * (error - last_error_) / std::max(Time::deltaTime, 1e-3f);
  last_error_ = error;
  want.right = lead > settings_.steerDeadband;
  want.left = lead < -settings_.steerDeadband;
  if (speed < limit - kGasBelow) {
    want.gas = true;
  } else if (speed > limit + kBrakeAbove && speed > 0.5f) {
    want.brake = true;
  }
}

void CareerAutopilot::Apply(GameApp& app, const Wanted& want) {
  GameplayManger* m = GameplayManger::Instance;
  GameObject* holder = m ? m->VehicleControls.get() : nullptr;
  auto* controls = holder ? holder->GetComponent<VehicleControls>() : nullptr;
  if (!controls) return;
  // The buttons can be held only while they are on screen.
  const GameObject* buttons = controls->buttons.get();
  if (buttons && !buttons->activeInHierarchy()) return;
  const bool held[4] = {controls->gasHeld, controls->brakeHeld, controls->leftHeld, controls->rightHeld};
  const bool wanted[4] = {want.gas, want.brake, want.left, want.right};
  for (int i = 0; i < 4; ++i)
    if (held[i] != wanted[i] && SetHold(app, i, wanted[i])) ++counters_.holdChanges;
}

void CareerAutopilot::BeforeFrame(GameApp& app, double) {
  if (SceneManager::ActiveSceneIndex() != 2) return;
  if (cooldown_ > 0) --cooldown_;
  Snapshot();
  Wanted want;
  GameplayManger* m = GameplayManger::Instance;
  const bool panel = HandlePanels(app);
  Vehicle* v = m ? m->vehicle() : nullptr;
  if (!panel && m && v && !m->levelEnded && v->running() && !m->pauseHold && !m->stopHold) {
    fuel_video_tries_ = 0;
    Drive(*v, want);
  } else {
    stuck_frames_ = backing_frames_ = 0;
  }
  Apply(app, want);
}

}  // namespace rk
