/*
 * Keeps copies of template objects in two lists of kinds and reuses them instead of building new
 * ones. A request takes the oldest usable parked copy of a kind, or else instantiates one and
 * stamps it with an identifier made of its list digit and kind index. On return that identifier is
 * parsed again to find the storage the copy belongs to. Kinds must therefore keep their place in
 * their list while copies exist. Parked copies are held by references that may go stale, so they
 * are checked when taken out.
 */
#include "world/object_pool.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/template_catalog.h"
#include "world/move_object.h"

namespace rk {

// Before Start the prewarm count is just recorded; afterwards the copies are made at once. The
// catalogue gets the template first, because the next lines move it away.
int ObjectPool::AddKind(ObjectTemplate tmpl, int prewarm, PoolList list) {
  std::vector<poolObject>& kinds = list == PoolList::Traffic ? cars : roadSideObjects;
  TemplateCatalog::Add(this, tmpl);
  poolObject kind;
  kind.template_ = std::move(tmpl);
  kind.prewarm = std::max(prewarm, 0);
  kind.storage.reserve(static_cast<size_t>(kind.prewarm));
  kinds.push_back(std::move(kind));
  const int index = static_cast<int>(kinds.size()) - 1;
  if (started_) Prewarm(kinds, index);
  return index;
}

void ObjectPool::OnDestroy() { TemplateCatalog::RemoveOwner(this); }

void ObjectPool::Start() {
  // Must come before the prewarming below, since MakeCopy reads the container to choose a pickup's
  // parent. Without a run manager, a container set on the pool itself is kept.
  if (const Endlessgameplaymanger* m = Endlessgameplaymanger::instance; m && m->CollectableContainer)
    CollectableContainer = m->CollectableContainer;
  started_ = true;
  for (int i = 0; i < static_cast<int>(cars.size()); ++i) Prewarm(cars, i);
  for (int i = 0; i < static_cast<int>(roadSideObjects.size()); ++i) Prewarm(roadSideObjects, i);
}

void ObjectPool::Prewarm(std::vector<poolObject>& list, int index) {
  // Counts copies made, not copies parked: with prewarm 4 and 1 already made, 3 more follow.
  // MakeCopy raises the count, which ends the loop.
  while (list[static_cast<size_t>(index)].made < list[static_cast<size_t>(index)].prewarm) {
    GameObject* copy = MakeCopy(list, index);
    if (!copy) return;
    const MoveObject* m = copy->GetComponent<MoveObject>();
    if (!m) return;  // not a pool kind: it can never come back, so it is left as it is
    addToStorage(copy, m->poolID);
  }
}

GameObject* ObjectPool::PoolObject(std::vector<poolObject>& list) {
  if (list.empty()) return nullptr;
  // The upper bound is exclusive: three kinds give an index of 0, 1 or 2.
  return PoolObject(list, Random::Range(0, static_cast<int>(list.size())));
}

GameObject* ObjectPool::PoolObject(std::vector<poolObject>& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  if (GameObject* copy = TakeParked(list[static_cast<size_t>(index)])) {
    copy->SetActive(true);
    // A reused copy is activated first and then restarted through StartStep; a new one from
    // MakeCopy gets no such call here.
    if (MoveObject* m = copy->GetComponent<MoveObject>()) m->StartStep();
    return copy;
  }
  return MakeCopy(list, index);
}

GameObject* ObjectPool::TakeParked(poolObject& kind) {
  std::vector<Ref<GameObject>>& storage = kind.storage;
  while (!storage.empty()) {
    GameObject* copy = storage.front().get();
    // The entry is removed before it is examined, so stale ones disappear from the storage as the
    // search passes them.
    storage.erase(storage.begin());
    // A parked copy that was destroyed, or switched on again by someone else, is no longer parked.
    if (copy && !copy->activeSelf()) return copy;
  }
  return nullptr;
}

// The pointer leads into the vector itself, so a later AddKind to the same list may invalidate it.
poolObject* ObjectPool::Kind(std::string_view name, PoolList list) {
  for (poolObject& kind : list == PoolList::Traffic ? cars : roadSideObjects)
    if (kind.template_.name == name) return &kind;
  return nullptr;
}

GameObject* ObjectPool::MakeCopy(std::vector<poolObject>& list, int index) {
  poolObject& kind = list[static_cast<size_t>(index)];
  if (!kind.template_) return nullptr;
  GameObject* copy = engine().Instantiate(kind.template_);
  MoveObject* m = copy->GetComponent<MoveObject>();
  GameObject* parent =
      m && m->Collectable && CollectableContainer ? CollectableContainer.get() : &gameObject();
  copy->transform().SetParent(&parent->transform(), /*world_stays=*/true);
  ++kind.made;
  // Room for every copy made so far, so that all of them can be parked without the storage growing
  // at that moment.
  kind.storage.reserve(static_cast<size_t>(kind.made));
  if (m) {
    // The list is recognised by its address, so callers must pass cars or roadSideObjects itself;
    // a copy of cars would be stamped "0". Kind 12 of cars becomes "112".
    m->poolID = (&list == &cars ? "1" : "0") + std::to_string(index);
    m->objectPool = this;
  }
  return copy;
}

namespace {
// A parked copy is handed out again as if new: nothing it scheduled while out (a train's warning) may run
// while it waits. Deactivation stops its routines; its delayed calls are cancelled here.
void CancelDelayedCalls(GameObject& object) {
  for (const auto& c : object.components()) c->CancelInvoke();
  for (Transform* child : object.transform().children()) CancelDelayedCalls(child->gameObject());
}
}  // namespace

std::vector<poolObject>* ObjectPool::ListOf(char digit) {
  if (digit == '1') return &cars;
  if (digit == '0') return &roadSideObjects;
  return nullptr;
}

void ObjectPool::addToStorage(GameObject* object, std::string_view poolID) {
  if (!object) return;
  object->SetActive(false);
  CancelDelayedCalls(*object);
  object->transform().setPosition(glm::vec3(0.0f));
  if (MoveObject* m = object->GetComponent<MoveObject>()) {
    // A knock-away flight moves the body away from its root; without this the next use would start
    // with the body displaced.
    if (GameObject* body = m->Body.get()) body->transform().setLocalPosition(m->body_rest_);
    m->RestoreTemplateFlags();  // a released truck comes back as an ordinary copy of its kind
  }

  int index = -1;
  // The first character picks the list and the rest must be a whole number: "112" gives cars[12],
  // while "1", "1x" and a number too large for int are refused. "1-1" does parse, and the range
  // test below rejects it.
  std::vector<poolObject>* list = poolID.size() >= 2 ? ListOf(poolID.front()) : nullptr;
  if (list) {
    const char* first = poolID.data() + 1;
    const char* last = poolID.data() + poolID.size();
    const auto [end, ec] = std::from_chars(first, last, index);
    if (ec != std::errc() || end != last) index = -1;
  }
  if (!list || index < 0 || index >= static_cast<int>(list->size())) {
    log::warn("ObjectPool: '" + object->name + "' has the pool identifier '" + std::string(poolID) +
              "', which names no kind; it is left deactivated");
    return;
  }
  std::vector<Ref<GameObject>>& storage = (*list)[static_cast<size_t>(index)].storage;
  // One activation must end in one return; a second one must not list the copy twice.
  for (const Ref<GameObject>& parked : storage)
    if (parked.get() == object) return;
  storage.emplace_back(object);
}

// Includes entries whose copy was destroyed or reactivated elsewhere, until TakeParked drops them.
int ObjectPool::parkedCount() const {
  size_t n = 0;
  for (const poolObject& k : cars) n += k.storage.size();
  for (const poolObject& k : roadSideObjects) n += k.storage.size();
  return static_cast<int>(n);
}

// Copies destroyed since are still counted, as nothing here lowers made.
int ObjectPool::madeCount() const {
  int n = 0;
  for (const poolObject& k : cars) n += k.made;
  for (const poolObject& k : roadSideObjects) n += k.made;
  return n;
}

RK_REGISTER_RECORD(poolObject) {
  r.field("template", &poolObject::template_);
  r.field("storage", &poolObject::storage);
}

RK_REGISTER(ObjectPool) {
  r.field("roadSideObjects", &ObjectPool::roadSideObjects);
  r.field("cars", &ObjectPool::cars);
  r.field("CollectableContainer", &ObjectPool::CollectableContainer);
  r.op("addToStorage", &ObjectPool::addToStorage);
  r.property("parkedCount", [](const ObjectPool& p) { return p.parkedCount(); });
  r.property("madeCount", [](const ObjectPool& p) { return p.madeCount(); });
}

}  // namespace rk
