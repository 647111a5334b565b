#pragma once
// The state hash of a replay: a 64-bit digest of what a frame left behind, so that a replay that drifts
// from its recording (a changed physics setting, a changed update order) is caught at the first frame.
//
// It covers the active scene, game time, every active object in creation order (its name; for a world
// object also its local position and rotation: the player, the pooled traffic and pickups, the road) and
// every registered static field of the game's components (the run counters, the run speed, the scene-wide
// instances by object name). Which panels are open counts; where UI elements sit does not.
#include <cstdint>
#include <vector>

namespace rk {

class Engine;
struct FieldInfo;

class StateHasher {
 public:
  // Collects the registered static fields once.
  StateHasher();
  uint64_t Hash(const Engine& engine) const;

 private:
  std::vector<const FieldInfo*> statics_;
};

}  // namespace rk
