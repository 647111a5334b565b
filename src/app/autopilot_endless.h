#pragma once
// The autopilot's driving in the endless run: it looks at the world the last frame left (where the
// rickshaw is, what is coming in each lane and how fast) and says which half of the screen a finger should
// hold. It keeps to a lane whose way ahead is clear, steering to a neighbouring lane before anything reaches
// it; with `seek` it also steers towards what is worth taking (coins, fuel, boosts, magnets, letters and the
// special trucks that start a transformation) whenever the lane it would move to is clear, so long runs
// pass through every phase of the run. It never writes game state.
#include <cstdint>
#include <utility>
#include <vector>

namespace rk {

class GameApp;
class GameObject;

struct EndlessDriveSettings {
  float lookAheadSeconds = 1.6f;  // something reaching the rickshaw sooner than this is avoided, s
  float laneHalfWidth = 1.5f;     // an obstacle this close to a lane's z (units) is in that lane
  bool seek = false;              // steer towards pickups and carriers
  float seekRange = 90.0f;        // units ahead within which pickups and carriers are sought
};

class EndlessDriver {
 public:
  enum class Hold { None, Left, Right };

  explicit EndlessDriver(EndlessDriveSettings settings = {});

  // This frame's hold for the running game (None while the rickshaw is not steerable or the game paused).
  Hold Decide(GameApp& app);
  // Forgets the lane it was heading for (a panel came up).
  void Forget() { target_lane_ = -1; }

  uint64_t laneChanges() const { return lane_changes_; }  // to avoid something
  uint64_t seekTurns() const { return seek_turns_; }      // towards something worth taking

 private:
  struct Obstacle {
    float x, z, closing;  // world position, approach speed towards the rickshaw (units per second)
  };
  struct Goal {
    float x, z;
    int rank;  // lower is sought first
  };

  void Gather(GameApp& app, float player_x);
  // Seconds until something in the lane at `z` reaches the rickshaw (large when the way is clear).
  float TimeToContact(float z, float player_x) const;
  bool SideClear(float z, float player_x) const;
  // The lane of the best goal ahead that can be reached safely from `here`, or -1.
  int SeekLane(int here, float player_x) const;

  EndlessDriveSettings settings_;
  int target_lane_ = -1;
  bool seeking_ = false;
  uint64_t lane_changes_ = 0, seek_turns_ = 0;
  // Scratch space kept across frames so a decision does not allocate once warmed up.
  std::vector<GameObject*> found_;
  std::vector<Obstacle> obstacles_;
  std::vector<Goal> goals_;
  std::vector<std::pair<const GameObject*, float>> last_x_, next_x_;  // x seen per object, sorted by object
};

}  // namespace rk
