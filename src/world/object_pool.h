#pragma once
// The pool of scene 3: lists of template kinds (traffic, roadside scenery) with their parked copies.
// Copies are made only when no parked copy of the drawn kind exists; they come back when they pass the
// player or are knocked away (MoveObject::Adtostorage). A copy's MoveObject carries its pool identifier
// poolID: the list digit ("1" traffic, "0" roadside) followed by the kind's index in that list. Outside
// the pool, kinds are named by their template's name (the scene's data lists them so; Kind(name)); the
// index is the pool's own business.
//
// Scene set-up (the builder, before the first frame):
//   pool->AddKind(car_template, 4);                                // traffic kind, 4 copies made at start
//   pool->AddKind(tree_template, 6, ObjectPool::PoolList::RoadSide);
// A template builds one root object carrying a MoveObject (IsAdtoStorage set) and one Collider.
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"

namespace rk {

class MoveObject;

// One kind: its template and its parked copies.
struct poolObject {
  ObjectTemplate template_;              // the kind's template ("template")
  std::vector<Ref<GameObject>> storage;  // parked copies, first parked first handed out
  int prewarm = 0;                       // copies made and parked before the first frame
  int made = 0;                          // copies made so far
};

class ObjectPool : public Component {
 public:
  enum class PoolList { RoadSide = 0, Traffic = 1 };

  std::vector<poolObject> roadSideObjects;  // roadside scenery kinds (list digit 0)
  std::vector<poolObject> cars;             // traffic kinds: vehicles, special vehicles, pickups, hazards (1)
  Ref<GameObject> CollectableContainer;     // parent of pooled pickups; taken from the run manager at start

  // Adds a kind to a list and returns its index there; its template can then be placed by name (`spawn`).
  // `prewarm` copies are made and parked at start (at once when the pool has already started). Storage is
  // sized for them, so handing them out and parking them again never allocates.
  int AddKind(ObjectTemplate tmpl, int prewarm = 0, PoolList list = PoolList::Traffic);

  void Start() override;
  void OnDestroy() override;

  // Hands out an object of a uniformly drawn kind of `list` (every list, roadside scenery as well as
  // traffic): a parked copy, re-activated and re-started, or else a new copy. Null when the list has no
  // kinds.
  GameObject* PoolObject(std::vector<poolObject>& list);
  // The same for the kind at `index` of `list` (a kind placed by name, such as the roadside lake). Null
  // when the index names no kind.
  GameObject* PoolObject(std::vector<poolObject>& list, int index);
  // Parks an object (deactivated, its delayed calls and those of its children cancelled, at the world
  // origin, its body back in place) in the kind named by
  // `poolID`. A copy already parked is not listed again, so a second return in one activation does
  // nothing; an identifier that names no kind deactivates the object without listing it.
  void addToStorage(GameObject* object, std::string_view poolID);

  // The kind of `list` whose template has this name (copies are named NAME(Clone)); null when none has.
  poolObject* Kind(std::string_view name, PoolList list = PoolList::Traffic);
  // Takes a parked copy of `kind` out of its storage without starting it; null when none is parked.
  static GameObject* TakeParked(poolObject& kind);

  // Copies parked in all lists / made so far (diagnostics, tests, benchmarks).
  int parkedCount() const;
  int madeCount() const;

 private:
  GameObject* MakeCopy(std::vector<poolObject>& list, int index);
  void Prewarm(std::vector<poolObject>& list, int index);
  std::vector<poolObject>* ListOf(char digit);

  bool started_ = false;
};

}  // namespace rk
