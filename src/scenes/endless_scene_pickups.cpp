// Scene 3's pickups: the carriers the collectables spawner places in turn, built from the data's carrier
// list. A carrier is a road mover (MoveObject without a vehicle: it rides with the road and leaves behind
// the rickshaw) holding its pickups: a row of coins along the lane, a boost token, a fuel can (the carrier
// named "fuel") or a magnet (the carrier named "magnet", whose solid box the rickshaw meets).
#include <string>

#include "platform/core/engine.h"
#include "platform/core/tags.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "scenes/endless_scene_data.h"
#include "scenes/endless_scene_dress.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "world/coin.h"
#include "world/collectable_spawner.h"
#include "world/cylinder_pool.h"
#include "world/move_object.h"

namespace rk {
namespace {

using glm::vec3;
using glm::vec4;

constexpr vec4 kGold{1.0f, 0.8f, 0.15f, 1.0f};
constexpr vec4 kBoostOrange{1.0f, 0.45f, 0.05f, 1.0f};
constexpr vec4 kFuelGreen{0.2f, 0.75f, 0.25f, 1.0f};
constexpr vec4 kMagnetRed{0.85f, 0.1f, 0.1f, 1.0f};
constexpr vec4 kCylinderGrey{0.55f, 0.6f, 0.65f, 1.0f};
constexpr vec4 kLetterColours[CylinderPool::kLetters]{
    {0.95f, 0.3f, 0.6f, 1.0f}, {0.3f, 0.6f, 0.95f, 1.0f}, {0.6f, 0.3f, 0.95f, 1.0f}};

ObjectTemplate SparkleTemplate(const EndlessCollectablesData& c) {
  return ObjectTemplate{"coin effect",
                        [lifetime = c.effectLifetime, speed = c.effectSpeed](GameObject& root) {
                          CoinEffect* fx = root.AddComponent<CoinEffect>();
                          fx->lifetime = lifetime;
                          fx->movespeed = speed;
                          shapes::Part(&root, "sparkle", MeshShape::Sphere, {0, 0, 0}, {0.4f, 0.4f, 0.4f},
                                       {1.0f, 0.95f, 0.6f, 1.0f});
                        }};
}

// A pickup under the carrier at `at`: its trigger volume, its tag and its mesh.
Coin* Pickup(GameObject& carrier, const char* tag, vec3 at, MeshShape shape, vec3 size, vec4 colour,
             const EndlessCollectablesData& c) {
  GameObject* o =
      carrier.engine().CreateObject(std::string(tag) == "Coin" ? "coin" : tag, &carrier.transform());
  o->tag = tag;
  o->transform().setLocalPosition(at);
  BoxCollider* box = o->AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->size = {1.2f, 1.6f, 1.2f};
  Coin* coin = o->AddComponent<Coin>();
  coin->coins = c.coinValue;
  coin->magnetEffectDistance = c.magnetEffectDistance;
  coin->effect = SparkleTemplate(c);
  coin->rend = shapes::Part(o, "mesh", shape, {0, 0, 0}, size, colour);
  return coin;
}

MoveObject* Carrier(GameObject& root) {
  MoveObject* m = root.AddComponent<MoveObject>();
  m->car = false;
  m->IsAdtoStorage = true;
  m->Collectable = true;
  return m;
}

ObjectTemplate CarrierTemplate(const std::string& kind, const EndlessCollectablesData& c) {
  return ObjectTemplate{
      kind, [kind, c](GameObject& root) {
        Carrier(root);
        if (kind == "coins") {
          // The row is centred on the carrier, so a carrier turned for the oncoming side still brings
          // every coin past the rickshaw before it leaves the road.
          const float half = 0.5f * static_cast<float>(c.coinsPerRow - 1);
          for (int i = 0; i < c.coinsPerRow; ++i)
            Pickup(root, pickup_tags::kCoin, {c.coinSpacing * (static_cast<float>(i) - half), 0.4f, 0},
                   MeshShape::Cylinder, {0.9f, 0.12f, 0.9f}, kGold, c)
                ->rend->transform()
                .setLocalEulerAngles({90.0f, 0.0f, 0.0f});
        } else if (kind == "boost") {
          SpinToken(&Pickup(root, pickup_tags::kBoost, {0, 0.5f, 0}, MeshShape::Box, {0.9f, 0.9f, 0.9f},
                            kBoostOrange, c)
                         ->rend->gameObject(),
                    c.tokenSpin);
        } else if (kind == "fuel") {
          SpinToken(&Pickup(root, pickup_tags::kFuel, {0, 0.5f, 0}, MeshShape::Box, {0.7f, 1.0f, 0.5f},
                            kFuelGreen, c)
                         ->rend->gameObject(),
                    c.tokenSpin);
        } else {
          // The magnet: the rickshaw's solid box meets the carrier's own. Contacts between solids are
          // reported when one of them is simulated: a body that the road moves and nothing pushes.
          Rigidbody* body = root.AddComponent<Rigidbody>();
          body->useGravity = false;
          body->constraints = RigidbodyConstraints::FreezeAll;
          BoxCollider* box = root.AddComponent<BoxCollider>();
          box->center = {0, 0.6f, 0};
          box->size = {1.2f, 1.2f, 1.2f};
          shapes::Part(&root, "magnet", MeshShape::Box, {0, 0.6f, 0}, {0.4f, 1.0f, 1.0f}, kMagnetRed);
        }
      }};
}

// A thrown object the rickshaw meets solid to solid: a body that its own component moves and nothing pushes.
void ThrownBody(GameObject& root, const char* tag, vec3 size) {
  root.tag = tag;
  Rigidbody* body = root.AddComponent<Rigidbody>();
  body->useGravity = false;
  body->constraints = RigidbodyConstraints::FreezeAll;
  BoxCollider* box = root.AddComponent<BoxCollider>();
  box->center = {0, 0.5f * size.y, 0};
  box->size = size;
}

ObjectTemplate CylinderTemplate() {
  return ObjectTemplate{
      "gas cylinder", [](GameObject& root) {
        ThrownBody(root, tags::kCylinder, {0.8f, 1.4f, 0.8f});
        root.AddComponent<Cylindermovement>();
        shapes::Part(&root, "cylinder", MeshShape::Cylinder, {0, 0.7f, 0}, {0.8f, 0.7f, 0.8f}, kCylinderGrey);
      }};
}

ObjectTemplate LetterTemplate(int letter, const EndlessCollectablesData& c) {
  return ObjectTemplate{"letter " + std::to_string(letter), [letter, c](GameObject& root) {
                          ThrownBody(root, tags::kLetter, {1.2f, 1.6f, 1.2f});
                          LetterControl* l = root.AddComponent<LetterControl>();
                          l->Speed = c.letterSpeed;
                          l->Stopdistance = c.letterStopdistance;
                          shapes::Part(&root, "letter", MeshShape::Box, {0, 0.8f, 0}, {1.0f, 1.2f, 0.25f},
                                       kLetterColours[letter]);
                        }};
}

}  // namespace

ObjectTemplate GasCylinderTemplate() { return CylinderTemplate(); }
ObjectTemplate ThrownLetterTemplate(int letter, const EndlessCollectablesData& c) {
  return LetterTemplate(letter, c);
}

CylinderPool* BuildCylinderPool(Engine& e, const EndlessSceneData& d, GameObject* container) {
  const EndlessCollectablesData& c = d.collectables;
  GameObject* o = e.CreateObject("CylinderPool");
  const float y = container ? container->transform().position().y : 0.0f;
  o->transform().setPosition({c.throwX, y, d.lanes[static_cast<size_t>(c.throwLane)]});
  CylinderPool* pool = o->AddComponent<CylinderPool>();
  pool->cylinderCopies = c.cylinderCopies;
  pool->letterCopies = c.letterCopies;
  pool->cylindertemplate = CylinderTemplate();
  for (int l = 0; l < CylinderPool::kLetters; ++l) pool->Lettertemplate.push_back(LetterTemplate(l, c));
  return pool;
}

CollectableSpawener* BuildCollectables(Engine& e, const EndlessSceneData& d, GameObject* container) {
  const EndlessCollectablesData& c = d.collectables;
  CollectableSpawener* s = e.CreateObject("CollectableSpawener")->AddComponent<CollectableSpawener>();
  for (const PickupCarrierData& carrier : c.carriers)
    s->CollectableTemplate.push_back(CarrierTemplate(carrier.kind, c));
  s->container = container;
  const float y = container ? container->transform().position().y : 0.0f;
  glm::vec3* points[] = {&s->carSpawnPos1, &s->carSpawnPos2, &s->carSpawnPos3};
  for (size_t i = 0; i < 3; ++i) *points[i] = {c.spawnX, y, d.lanes[static_cast<size_t>(c.spawnLanes[i])]};
  s->leftSameDirection = d.traffic.leftSameDirection;
  s->rightSameDirection = d.traffic.rightSameDirection;
  s->startSpawnWait = c.startSpawnWait;
  s->Spawnwait = c.Spawnwait;
  return s;
}

}  // namespace rk
