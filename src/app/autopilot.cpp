#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/game_app.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "scenes/endless_scene.h"

namespace rk {
namespace {

constexpr int kLanes = 5;
constexpr float kLaneGap = 2.68f;  // units between lane centres; lane 2 at z = 0
// Where a finger rests to steer: the middle of each screen half, below the HUD's top row (normalised,
// origin top-left).
constexpr double kLeftX = 0.25, kRightX = 0.75, kSteerY = 0.62;
// The rickshaw lets go this far (units) before the target lane's centre: the lane snap settles it there.
constexpr float kReleaseBefore = 0.9f;
// Units between the rickshaw's origin and the near end of what it would hit (its forward ray and half a
// vehicle length).
constexpr float kContactMargin = 4.5f;
// An object seen for the first time is assumed to close in this fast (units per second): an oncoming car
// at the top run speed.
constexpr float kUnknownClosing = 70.0f;
// Seconds reported for a lane with nothing ahead.
constexpr float kClear = 1000.0f;

float LaneZ(int lane) { return static_cast<float>(lane - 2) * kLaneGap; }

int NearestLane(float z) {
  return std::clamp(static_cast<int>(std::lround(z / kLaneGap)) + 2, 0, kLanes - 1);
}

// Pickups travel with the traffic under its tag; running into them is welcome.
bool IsPickup(const GameObject& o) {
  const std::string_view n = o.name;
  return n == "boost(Clone)" || n == "magnet(Clone)" || n == "fuel(Clone)";
}

}  // namespace

Autopilot::Autopilot(AutopilotSettings settings) : settings_(settings) {
  found_.reserve(256);
  obstacles_.reserve(256);
  last_x_.reserve(256);
  next_x_.reserve(256);
}

void Autopilot::Press(GameApp& app, Hold side) {
  if (hold_ == side) return;
  if (hold_ != Hold::None) Release(app);
  app.input().PointerDownNormalized(side == Hold::Left ? kLeftX : kRightX, kSteerY);
  hold_ = side;
}

void Autopilot::Release(GameApp& app) {
  if (hold_ == Hold::None) return;
  app.input().PointerUp();
  hold_ = Hold::None;
}

bool Autopilot::ClickWhenReady(GameApp& app, const char* button) {
  if (dwell_button_ != button) {
    dwell_button_ = button;
    dwell_frames_ = 0;
  }
  if (cooldown_ > 0 || ++dwell_frames_ < settings_.panelDwellFrames) return false;
  Release(app);
  if (!app.ui().Click(button, nullptr)) return false;
  ++counters_.clicks;
  cooldown_ = settings_.clickCooldownFrames;
  dwell_button_ = nullptr;
  return true;
}

// Returns true while a screen other than the running game is up (then nothing steers).
bool Autopilot::HandlePanels(GameApp& app) {
  UISystem& ui = app.ui();
  const auto up = [&ui](const char* name) { return ui.FindButton(name) != nullptr; };
  switch (SceneManager::ActiveSceneIndex()) {
    case 0:
      if (up("AcceptButton")) ClickWhenReady(app, "AcceptButton");
      return true;
    case 1:
      // The menu: close an offer, claim a daily reward that opens by itself, then Play, the showroom's
      // Select, and the endless card (open once the guide allows it: after the endless run was played, or at
      // level 3).
      for (const char* step : {"CoinOfferPanelClose", "RaceOfferPanelClose", "RickshawOfferPanelClose",
                               "ClaimButton", "EndlessCard", "SelectButton", "PlayButton"}) {
        if (!up(step)) continue;
        if (const Button* b = ui.FindButton(step); b && b->interactable) {
          ClickWhenReady(app, step);
          break;
        }
      }
      return true;
    case 3:
      break;
    default:
      return true;
  }
  namespace n = endless_ui;
  if (up(n::kRate)) {
    const int stars = std::clamp(settings_.stars, 1, 5);
    if (!rated_star_) {
      if (ClickWhenReady(app, n::kStars[stars - 1])) rated_star_ = true;
    } else {
      ClickWhenReady(app, n::kRate);
    }
    return true;
  }
  rated_star_ = false;
  // The run is over once the game-over panel is up, whatever else is still on screen.
  if (up(n::kGameOverRestart)) {
    if (ClickWhenReady(app, n::kGameOverRestart)) {
      ++counters_.runsEnded;
      revives_this_run_ = 0;
    }
    return true;
  }
  if (up(n::kFreeRevive)) {
    if (settings_.revivesPerRun < 0 || revives_this_run_ < settings_.revivesPerRun) {
      if (ClickWhenReady(app, n::kFreeRevive)) {
        ++revives_this_run_;
        ++counters_.revives;
      }
    } else {
      // No revive left to take: the count runs out and the game-over panel follows.
      Release(app);
    }
    return true;
  }
  if (up(n::kResume)) {
    ClickWhenReady(app, n::kResume);
    return true;
  }
  if (up(n::kTapToPlay)) {
    if (ClickWhenReady(app, n::kTapToPlay)) ++counters_.runsStarted;
    return true;
  }
  dwell_button_ = nullptr;
  return false;
}

void Autopilot::GatherObstacles(GameApp& app, float player_x) {
  found_.clear();
  const Engine& e = app.engine();
  e.FindGameObjectsWithTag(tags::kTraffic, found_);
  e.FindGameObjectsWithTag(tags::kConstruction, found_);
  e.FindGameObjectsWithTag(tags::kTrain, found_);
  obstacles_.clear();
  next_x_.clear();
  const float dt = Time::deltaTime;
  for (const GameObject* o : found_) {
    if (IsPickup(*o)) continue;
    const glm::vec3 p = o->transform().position();
    next_x_.emplace_back(o, p.x);
    // Things behind the rickshaw are past.
    if (p.x > player_x + 2.0f) continue;
    float closing = kUnknownClosing;
    const auto seen =
        std::lower_bound(last_x_.begin(), last_x_.end(), o, [](const auto& entry, const GameObject* key) {
          return std::less<const GameObject*>()(entry.first, key);
        });
    if (seen != last_x_.end() && seen->first == o) {
      const float moved = p.x - seen->second;
      // A parked copy handed out again jumps back far ahead: that is a new sighting.
      if (dt > 0.0f && moved > -20.0f) closing = moved / dt;
    }
    obstacles_.push_back({p.x, p.z, closing});
  }
  // Sorted by object, so that the next frame finds each in log time however dense the traffic.
  std::sort(next_x_.begin(), next_x_.end(),
            [](const auto& a, const auto& b) { return std::less<const GameObject*>()(a.first, b.first); });
  last_x_.swap(next_x_);
}

float Autopilot::TimeToContact(float z, float player_x) const {
  float best = kClear;
  for (const Obstacle& o : obstacles_) {
    if (std::fabs(o.z - z) > settings_.laneHalfWidth) continue;
    const float gap = (player_x - o.x) - kContactMargin;
    if (gap <= 0.0f) return 0.0f;  // alongside or about to touch
    if (o.closing <= 0.0f) continue;
    best = std::min(best, gap / o.closing);
  }
  return best;
}

bool Autopilot::SideClear(float z, float player_x) const {
  for (const Obstacle& o : obstacles_)
    if (std::fabs(o.z - z) <= settings_.laneHalfWidth && std::fabs(o.x - player_x) < kContactMargin + 2.0f)
      return false;
  return true;
}

void Autopilot::Steer(GameApp& app) {
  CarControls* car = CarControls::instance;
  if (!car || !car->isActiveAndEnabled() || Time::timeScale == 0.0f) {
    Release(app);
    return;
  }
  const glm::vec3 p = car->transform().position();
  GatherObstacles(app, p.x);
  if (!car->isControl) {
    Release(app);
    target_lane_ = -1;
    return;
  }
  const int here = NearestLane(p.z);
  const int from = target_lane_ >= 0 ? target_lane_ : here;
  const float threat = TimeToContact(LaneZ(from), p.x);
  if (threat < settings_.lookAheadSeconds) {
    // The lane being kept (or headed for) is blocked: take the clearer neighbour of where the rickshaw is.
    int best = from;
    float best_ttc = threat;
    for (const int lane : {here - 1, here + 1, here}) {
      if (lane < 0 || lane >= kLanes || lane == from) continue;
      if (lane != here && !SideClear(LaneZ(lane), p.x)) continue;
      const float ttc = TimeToContact(LaneZ(lane), p.x);
      if (ttc > best_ttc + 0.2f) best = lane, best_ttc = ttc;
    }
    if (best != from) {
      target_lane_ = best;
      ++counters_.laneChanges;
    }
  }
  if (target_lane_ < 0) {
    Release(app);
    return;
  }
  const float dz = LaneZ(target_lane_) - p.z;
  if (std::fabs(dz) <= kReleaseBefore) {
    // Close enough: the lane snap carries the rickshaw onto the lane centre.
    Release(app);
    target_lane_ = -1;
    return;
  }
  Press(app, dz < 0.0f ? Hold::Left : Hold::Right);
}

void Autopilot::BeforeFrame(GameApp& app, double) {
  if (cooldown_ > 0) --cooldown_;
  // Another finger (a stray tap) may have lifted the press this autopilot was holding.
  if (hold_ != Hold::None && !Input::GetMouseButton(0)) hold_ = Hold::None;
  const bool panel = HandlePanels(app);
  const Endlessgameplaymanger* run = Endlessgameplaymanger::instance;
  const bool driving = !panel && SceneManager::ActiveSceneIndex() == 3 && run && run->stargame &&
                       !Endlessgameplaymanger::gameOver;
  ++(driving ? counters_.drivingFrames : counters_.idleFrames);
  if (panel) {
    target_lane_ = -1;
    if (SceneManager::ActiveSceneIndex() != 3) Release(app);
    return;
  }
  Steer(app);
}

}  // namespace rk
