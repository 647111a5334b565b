#include "app/autopilot_endless.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "app/game_app.h"
#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "world/coin.h"
#include "world/move_object.h"

namespace rk {
namespace {

constexpr int kLanes = 5;
constexpr float kLaneGap = 2.68f;  // units between lane centres; lane 2 at z = 0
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
// A goal nearer than this (units ahead) cannot be reached by a lane change any more.
constexpr float kSeekTooClose = 8.0f;
// Below this much fuel a fuel can is sought before anything else.
constexpr float kLowFuel = 60.0f;

float LaneZ(int lane) { return static_cast<float>(lane - 2) * kLaneGap; }

int NearestLane(float z) {
  return std::clamp(static_cast<int>(std::lround(z / kLaneGap)) + 2, 0, kLanes - 1);
}

// Pickup carriers travel with the traffic under its tag; running into them is welcome.
bool IsPickupCarrier(const GameObject& o) {
  const std::string_view n = o.name;
  return n == "boost(Clone)" || n == "magnet(Clone)" || n == "fuel(Clone)";
}

// A special truck whose meeting starts a transformation (truck ride, jump, tank, UFO).
bool IsPhaseCarrier(const GameObject& o) {
  const MoveObject* m = o.GetComponent<MoveObject>();
  return m && (m->Trucktoclimbed || m->Trucktojump || m->TruckTank || m->TruckUfo);
}

}  // namespace

EndlessDriver::EndlessDriver(EndlessDriveSettings settings) : settings_(settings) {
  found_.reserve(256);
  obstacles_.reserve(256);
  goals_.reserve(64);
  last_x_.reserve(256);
  next_x_.reserve(256);
}

void EndlessDriver::Gather(GameApp& app, float player_x) {
  found_.clear();
  const Engine& e = app.engine();
  e.FindGameObjectsWithTag(tags::kTraffic, found_);
  e.FindGameObjectsWithTag(tags::kConstruction, found_);
  e.FindGameObjectsWithTag(tags::kTrain, found_);
  const size_t hazards = found_.size();
  obstacles_.clear();
  goals_.clear();
  next_x_.clear();
  const float dt = Time::deltaTime;
  for (size_t i = 0; i < hazards; ++i) {
    const GameObject* o = found_[i];
    const glm::vec3 p = o->transform().position();
    const bool pickup = IsPickupCarrier(*o);
    const bool phase = settings_.seek && IsPhaseCarrier(*o);
    if (pickup || phase) {
      if (settings_.seek) goals_.push_back({p.x, p.z, phase ? 1 : 3});
      continue;
    }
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
  if (!settings_.seek) return;
  found_.clear();
  e.FindGameObjectsWithTag(pickup_tags::kFuel, found_);
  const size_t fuel = found_.size();
  e.FindGameObjectsWithTag(pickup_tags::kBoost, found_);
  e.FindGameObjectsWithTag(tags::kLetter, found_);
  const size_t valuable = found_.size();
  e.FindGameObjectsWithTag(pickup_tags::kCoin, found_);
  const bool thirsty = Endlessgameplaymanger::fuel < kLowFuel;
  for (size_t i = 0; i < found_.size(); ++i) {
    const glm::vec3 p = found_[i]->transform().position();
    const int rank = i < fuel ? (thirsty ? 0 : 2) : i < valuable ? 2 : 4;
    goals_.push_back({p.x, p.z, rank});
  }
}

float EndlessDriver::TimeToContact(float z, float player_x) const {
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

bool EndlessDriver::SideClear(float z, float player_x) const {
  for (const Obstacle& o : obstacles_)
    if (std::fabs(o.z - z) <= settings_.laneHalfWidth && std::fabs(o.x - player_x) < kContactMargin + 2.0f)
      return false;
  return true;
}

int EndlessDriver::SeekLane(int here, float player_x) const {
  int best_lane = -1, best_rank = 1 << 30;
  float best_gap = 0.0f;
  for (const Goal& g : goals_) {
    const float gap = player_x - g.x;  // units ahead
    if (gap < kSeekTooClose || gap > settings_.seekRange) continue;
    const int lane = NearestLane(g.z);
    if (std::fabs(LaneZ(lane) - g.z) > settings_.laneHalfWidth) continue;
    if (g.rank > best_rank || (g.rank == best_rank && gap >= best_gap)) continue;
    // Every lane on the way must be clear alongside and ahead.
    bool safe = true;
    for (int l = std::min(here, lane); l <= std::max(here, lane) && safe; ++l)
      safe = (l == here || SideClear(LaneZ(l), player_x)) &&
             TimeToContact(LaneZ(l), player_x) >= settings_.lookAheadSeconds + 0.5f;
    if (!safe) continue;
    best_lane = lane, best_rank = g.rank, best_gap = gap;
  }
  return best_lane;
}

EndlessDriver::Hold EndlessDriver::Decide(GameApp& app) {
  CarControls* car = CarControls::instance;
  if (!car || !car->isActiveAndEnabled() || Time::timeScale == 0.0f) return Hold::None;
  const glm::vec3 p = car->transform().position();
  Gather(app, p.x);
  if (!car->isControl) {
    target_lane_ = -1;
    return Hold::None;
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
      seeking_ = false;
      ++lane_changes_;
    }
  } else if (settings_.seek && (target_lane_ < 0 || seeking_)) {
    const int lane = SeekLane(here, p.x);
    if (lane >= 0 && lane != here && lane != target_lane_) {
      target_lane_ = lane;
      seeking_ = true;
      ++seek_turns_;
    }
  }
  if (target_lane_ < 0) return Hold::None;
  const float dz = LaneZ(target_lane_) - p.z;
  if (std::fabs(dz) <= kReleaseBefore) {
    // Close enough: the lane snap carries the rickshaw onto the lane centre.
    target_lane_ = -1;
    seeking_ = false;
    return Hold::None;
  }
  return dz < 0.0f ? Hold::Left : Hold::Right;
}

}  // namespace rk
