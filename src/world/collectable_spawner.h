#pragma once
// CollectableSpawener: places the pickup carriers ahead of the player, one copy of each template made at
// creation and reused in turn (1, 2, ..., last, 0, 1, ...), at one of three spawn points, never the same
// point twice in a row. From `Spawning()` on: wait startSpawnWait, then every Spawnwait seconds of game
// time a cycle. In the endless run ("Multiplayer" 0) a cycle places only when the copy placed last has
// left the road and the rickshaw is neither riding the jet nor a UFO or a tank; in the race (1) every
// cycle places (nothing when the next copy is still on the road); any other mode never places.
// Placing a copy brings every coin under it back (a carrier whose coins were taken comes back full).
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/routine.h"

namespace rk {

class Coin;

class CollectableSpawener : public Component {
 public:
  static inline CollectableSpawener* Instance = nullptr;

  std::vector<ObjectTemplate> CollectableTemplate;  // one per carrier kind
  std::vector<Ref<GameObject>> Collectables;        // one copy of each, in template order
  int lastspawn = 0;                                // index of the copy used last
  Ref<GameObject> lastspawnpickup;                  // the copy placed last (at start the first)
  glm::vec3 carSpawnPos1{0.0f}, carSpawnPos2{0.0f}, carSpawnPos3{0.0f};
  glm::vec3 lastSpawnPos{0.0f};
  bool leftSameDirection = false;  // traffic at z < 0 drives the player's way
  bool rightSameDirection = true;  // traffic at z > 0 drives the player's way
  float startSpawnWait = 2.0f;     // seconds before the first cycle
  float Spawnwait = 1.0f;          // seconds between cycles
  Ref<GameObject> container;       // parent of the copies (the pickups' height); none: the scene root
  RoutineHandle collectable;       // the running spawn sequence

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Starts the spawn sequence; a second call while it runs does nothing.
  void Spawning();
  void SpawnNewPickup();
  // The next copy in turn, or null when it is still on the road.
  GameObject* GetPooledbulllets();
  glm::vec3 RandomPosition() const;

 private:
  Routine SpawnLoop();
  bool MayPlace() const;
  const glm::vec3& Point(int i) const;
  std::vector<std::vector<Coin*>> coins_;  // the coins under each copy, found once at creation
};

}  // namespace rk
