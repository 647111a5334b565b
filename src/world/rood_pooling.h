#pragma once
// The streamed road of scene 3: two long road pieces laid end to end ahead of the rickshaw, again and
// again, under one moving root (the object whose MoveObject, with Road set, streams towards +x at
// 6 x run speed; the run manager holds it as `Road`).
//
//   RoodPooling          the two pieces; RoadAnimater lays the next one at the current one's next_path
//   path_events          on each piece: next_path, where the following piece begins (position, rotation)
//   EnviormentReposition a trigger volume at the rickshaw (it does not move with the road): each piece's
//                        junction trigger (tag "RoadAnimater") passing through it lays the next piece and
//                        pays the checkpoint (endless run) or ends the race at the first junction
//
// Far from the origin a float keeps few digits after the point: after an hour at run speed 7 the root
// would stand 150,000 units out and its pieces as far back, and the road would shake. The root is
// therefore moved back by whole units whenever it has gone `rebaseDistance` (its pieces forward by the
// same), which leaves every piece where it was.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class RoodPooling : public Component {
 public:
  static inline RoodPooling* instance = nullptr;  // set at creation, cleared when destroyed

  ObjectTemplate Roadtemplate;        // the road piece (a root with a path_events and a junction trigger)
  Ref<GameObject> pos;                // where the first piece lies; its parent becomes the pieces' parent
  std::vector<Ref<GameObject>> path;  // the two pieces, in creation order
  int current_path = 0;               // index of the piece the rickshaw is on
  int next = 1;                       // index of the piece laid ahead next
  Ref<GameObject> env;                // the piece last created

  // Units along x the pieces' parent may travel before it is moved back (a whole number of units).
  float rebaseDistance = 1000.0f;

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // Lays path[next] at the next_path point of path[current_path], shows it, and swaps the two.
  void RoadAnimater();
  // Kept for the "RoadDisabler" trigger; it does nothing.
  void RoadDisabler();

  // Moves the pieces' parent back by its whole units along x and its children (but `pos`) forward by as
  // much.
  void Rebase();
  // Units the pieces' parent has been moved back so far (diagnostics).
  double rebasedBy() const { return rebased_; }

 private:
  Transform* Root() const;
  double rebased_ = 0.0;
};

// On each road piece: the point where the following piece must begin, with its rotation.
class path_events : public Component {
 public:
  Ref<GameObject> next_path;
};

// A trigger volume at the rickshaw's place. A "RoadAnimater" object entering it lays the next piece, then
// pays the checkpoint in the endless run ("Multiplayer" 0) or, in the race ("Multiplayer" 1), ends the
// race once: the player is first unless the opponent has already finished (`_2ndpos`).
class EnviormentReposition : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace rk
