#include "app/autopilot_career.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "app/game_app.h"
#include "app/replay.h"
#include "app/scenario_io.h"
#include "career/gameplay_manager.h"
#include "career/level_handler.h"
#include "career/route_guidance.h"
#include "career/traffic_signal.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/vehicle/vehicle.h"
#include "platform/vehicle/vehicle_controls.h"
#include "scenes/career_scene.h"

namespace rk {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kMinPointGap = 0.5f;   // m: route points closer than this are one point
constexpr float kTurnDegrees = 20.0f;  // a bend sharper than this is a turn to slow down for
constexpr float kTurnSight = 80.0f;    // m ahead that turns and lights are looked for
constexpr float kGoalBlend = 30.0f;    // m before the stop over which the lane moves to the stop's
constexpr float kGasBelow = 0.5f;      // m/s under the wanted speed: gas
constexpr float kBrakeAbove = 0.8f;    // m/s over it: brake
constexpr float kNose = 1.3f;          // m from the rickshaw's centre to its nose
constexpr float kLightSide = 5.0f;     // m across the route within which a light volume is ours
constexpr float kHardBraking = 5.0f;   // m/s²: an amber light is run when stopping needs more
constexpr int kStuckFrames = 150;      // frames at a standstill with the way open before backing off
constexpr int kBackingFrames = 60;     // frames of backing off
constexpr int kFuelVideoTries = 3;     // rewarded-fuel attempts before giving up on the empty tank
constexpr float kClear = 1.0e6f;

glm::vec3 Ground(glm::vec3 p) { return {p.x, 0.0f, p.z}; }

// Left of a direction on the ground plane (x east, z north, y up).
glm::vec3 LeftOf(const glm::vec3& d) { return {-d.z, 0.0f, d.x}; }

// The hold buttons, in the order of CareerAutopilot::Wanted.
const std::string kHoldButtons[4] = {career_ui::kGas, career_ui::kBrake, career_ui::kLeft, career_ui::kRight};

// Presses or lifts one hold button through its hold control, as a finger would; a recording notes it.
bool SetHold(GameApp& app, const std::string& button, bool want) {
  std::string why;
  if (!ScenarioIo::Hold(app, button, want, &why)) return false;
  if (ReplayRecorder* r = app.recorder()) r->Command((want ? "hold " : "release ") + button);
  return true;
}

}  // namespace

CareerAutopilot::CareerAutopilot(CareerAutopilotSettings settings) : settings_(settings) {
  points_.reserve(256);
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
bool CareerAutopilot::TakeLeg() {
  const LevelHandler* route = LevelHandler::Instance;
  if (!route) return false;
  const std::pair<const Ref<GameObject>*, const Ref<GameObject>*> legs[] = {
      {&route->fuelpath, &route->fuelpoint},
      {&route->Pickpath, &route->Pickpoint},
      {&route->Droppath, &route->Droppoint},
      {&route->Repairpath, &route->Repairpoint}};
  GameObject* path = nullptr;
  GameObject* goal = nullptr;
  for (const auto& [p, g] : legs) {
    GameObject* o = p->get();
    if (o && o->activeInHierarchy()) {
      path = o;
      goal = g->get();
      break;
    }
  }
  if (!path) return false;
  if (path == leg_.get()) return points_.size() >= 2;
  leg_ = path;
  goal_ = goal;
  tracked_ = false;
  segment_ = 0;
  points_.clear();
  along_.clear();
  if (const auto* nav = path->GetComponent<MinimapNavigation>()) {
    for (const Ref<GameObject>& p : nav->Points) {
      const GameObject* o = p.get();
      if (!o) continue;
      const glm::vec3 at = Ground(o->transform().position());
      if (!points_.empty() && glm::distance(points_.back(), at) < kMinPointGap) continue;
      along_.push_back(points_.empty() ? 0.0f : along_.back() + glm::distance(points_.back(), at));
      points_.push_back(at);
    }
  }
  goal_offset_ = settings_.laneOffset;
  if (const GameObject* g = goal_.get(); g && points_.size() >= 2) {
    const glm::vec3 d = glm::normalize(points_.back() - points_[points_.size() - 2]);
    goal_offset_ = glm::dot(Ground(g->transform().position()) - points_.back(), LeftOf(d));
  }
  ++counters_.legs;
  return points_.size() >= 2;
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
  if (settings_.obeyLights)
    limit = RedLightLimit(vehicle.transform().position(), vehicle.forwardSpeed(), limit);
  return limit;
}

// Slows to a stop before a red light ahead on the route, controlling the direction driven. A light that
// turns red too close to stop is driven through, as a driver would.
float CareerAutopilot::RedLightLimit(const glm::vec3& at, float speed, float limit) {
  found_.clear();
  Engine::current().FindGameObjectsWithTag("redlight", found_);
  const glm::vec3 here = Ground(at);
  for (const GameObject* light : found_) {
    if (!light->activeInHierarchy()) continue;
    const auto* volume = light->GetComponent<BoxCollider>();
    if (!volume) continue;
    const auto* signal = light->GetComponent<TrafficSignal>();
    const glm::vec3 p = Ground(light->transform().position());
    // Its place along the route: the nearest route segment ahead.
    float best = kLightSide, s_light = -1.0f;
    glm::vec3 dir{0.0f};
    for (size_t i = static_cast<size_t>(segment_); i + 1 < points_.size(); ++i) {
      if (along_[i] - at_ > kTurnSight) break;
      const glm::vec3 a = points_[i], b = points_[i + 1];
      const float len = along_[i + 1] - along_[i];
      const float t = std::clamp(glm::dot(p - a, b - a) / std::max(len * len, 1e-6f), 0.0f, 1.0f);
      const float d = glm::distance(p, a + (b - a) * t);
      if (d < best) best = d, s_light = along_[i] + t * len, dir = (b - a) / std::max(len, 1e-4f);
    }
    if (s_light < 0.0f) continue;
    // Only a light facing the way driven fines (within about 84 degrees of it).
    if (glm::dot(light->transform().forward(), dir) < 0.1f) continue;
    const float stop_line = s_light - volume->size.z * 0.5f - settings_.stopLineMargin - kNose;
    const float to_line = stop_line - at_;
    if (to_line < -kNose || glm::distance(p, here) > kTurnSight) continue;
    bool red = signal ? signal->isRed : volume->enabled();
    if (!red && signal) {
      // Green: an amber moment when it turns red before the rickshaw is through and stopping is easy.
      const float through = (s_light + volume->size.z * 0.5f + kNose - at_) / std::max(speed, 1.0f);
      const bool easy = to_line > 0.0f && speed * speed <= 2.0f * kHardBraking * to_line;
      red = signal->secondsToChange() < through && easy;
    }
    if (!red) continue;
    if (to_line <= 0.0f && speed > 1.0f) continue;  // already over the line: clear the junction
    const float v = std::sqrt(2.0f * settings_.braking * std::max(to_line, 0.0f));
    if (v < limit) {
      limit = v;
      if (to_line < 6.0f) ++counters_.lightWaitFrames;
    }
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
  const float limit = SpeedLimit(vehicle);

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
  want.right = error > settings_.steerDeadband;
  want.left = error < -settings_.steerDeadband;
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
    if (held[i] != wanted[i] && SetHold(app, kHoldButtons[i], wanted[i])) ++counters_.holdChanges;
}

void CareerAutopilot::BeforeFrame(GameApp& app, double) {
  if (SceneManager::ActiveSceneIndex() != 2) return;
  if (cooldown_ > 0) --cooldown_;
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
