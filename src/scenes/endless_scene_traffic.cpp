// Scene 3's traffic kinds: the pooled templates the spawner hands out, one per entry of the data's kind
// list, built by the entry's look. Lane vehicles of several looks (hatchbacks, saloons, vans, buses,
// lorries, tankers, painted as the entry says), which the spawner turns into oncoming traffic on a side
// whose direction flag is clear; construction areas that block one lane; and a train crossing that blocks
// the whole road, with its warning trigger. A new kind of an existing look is a new entry in the data.
#include <string>
#include <utility>
#include <vector>

#include "endless/warning.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/tags.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/blob_shadow.h"
#include "presentation/near_camera_hide.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "world/move_object.h"
#include "world/object_pool.h"

namespace rk {
namespace {

using glm::vec3;
using glm::vec4;

enum class Look { Hatchback, Saloon, Van, Bus, Lorry, Tanker, Construction, TrainCrossing };

constexpr std::pair<const char*, Look> kLooks[] = {
    {"hatchback", Look::Hatchback},
    {"saloon", Look::Saloon},
    {"van", Look::Van},
    {"bus", Look::Bus},
    {"lorry", Look::Lorry},
    {"tanker", Look::Tanker},
    {"construction", Look::Construction},
    {"train crossing", Look::TrainCrossing},
};

// The data's look names are checked when the file is read; an unknown one cannot reach here.
Look LookNamed(const std::string& name) {
  for (const auto& [n, look] : kLooks)
    if (name == n) return look;
  return Look::Saloon;
}

struct Dimensions {
  float length, height, width;
};

Dimensions SizeOf(Look look) {
  switch (look) {
    case Look::Hatchback:
      return {3.8f, 1.5f, 1.7f};
    case Look::Saloon:
      return {4.6f, 1.45f, 1.8f};
    case Look::Van:
      return {5.2f, 2.2f, 1.9f};
    case Look::Bus:
      return {10.0f, 3.0f, 2.4f};
    case Look::Lorry:
      return {8.0f, 3.0f, 2.4f};
    case Look::Tanker:
      return {8.5f, 2.8f, 2.4f};
    case Look::Construction:
    case Look::TrainCrossing:
      break;
  }
  return {4.0f, 1.5f, 1.8f};
}

void Wheels(GameObject* body, float length, float width, float radius) {
  const vec4 tyre{0.05f, 0.05f, 0.05f, 1};
  for (const float x : {-length * 0.32f, length * 0.32f})
    for (const float z : {-width * 0.5f, width * 0.5f})
      shapes::Part(body, "wheel", MeshShape::Cylinder, {x, radius, z}, {radius * 2, 0.12f, radius * 2}, tyre)
          ->transform()
          .setLocalEulerAngles({90.0f, 0.0f, 0.0f});
}

// The visible body of a vehicle facing -x (its front), wheels on the ground.
void VehicleBody(GameObject* body, Look look, vec4 paint) {
  const Dimensions s = SizeOf(look);
  const vec4 glass{0.35f, 0.45f, 0.55f, 1}, dark{0.15f, 0.15f, 0.16f, 1};
  switch (look) {
    case Look::Hatchback:
    case Look::Saloon: {
      shapes::Part(body, "chassis", MeshShape::Box, {0, 0.6f, 0}, {s.length, 0.7f, s.width}, paint);
      const float cabin = look == Look::Saloon ? s.length * 0.45f : s.length * 0.55f;
      const float cabin_x = look == Look::Saloon ? 0.1f : 0.35f;
      shapes::Part(body, "cabin", MeshShape::Box, {cabin_x, 1.2f, 0}, {cabin, 0.55f, s.width * 0.9f}, glass);
      shapes::Part(body, "roof", MeshShape::Box, {cabin_x, 1.5f, 0}, {cabin * 0.95f, 0.06f, s.width * 0.88f},
                   paint);
      Wheels(body, s.length, s.width, 0.33f);
      break;
    }
    case Look::Van:
      shapes::Part(body, "box", MeshShape::Box, {0.2f, 1.2f, 0}, {s.length - 0.4f, 1.8f, s.width}, paint);
      // Narrower than the box and standing a little higher, so none of its faces lies in one of the box's.
      shapes::Part(body, "bonnet", MeshShape::Box, {-s.length * 0.5f + 0.3f, 0.76f, 0},
                   {0.8f, 0.9f, s.width * 0.96f}, paint);
      shapes::Part(body, "windscreen", MeshShape::Box, {-s.length * 0.5f + 0.55f, 1.55f, 0},
                   {0.1f, 0.7f, s.width * 0.9f}, glass);
      Wheels(body, s.length, s.width, 0.36f);
      break;
    case Look::Bus:
      shapes::Part(body, "hull", MeshShape::Box, {0, 1.6f, 0}, {s.length, 2.6f, s.width}, paint);
      shapes::Part(body, "windows", MeshShape::Box, {0, 2.2f, 0}, {s.length * 0.92f, 0.8f, s.width + 0.02f},
                   glass);
      shapes::Part(body, "roof", MeshShape::Box, {0, 2.95f, 0}, {s.length, 0.1f, s.width},
                   {0.9f, 0.9f, 0.9f, 1});
      Wheels(body, s.length, s.width, 0.5f);
      break;
    case Look::Lorry:
      shapes::Part(body, "cab", MeshShape::Box, {-s.length * 0.5f + 1.0f, 1.4f, 0}, {2.0f, 2.2f, s.width},
                   paint);
      shapes::Part(body, "cab glass", MeshShape::Box, {-s.length * 0.5f - 0.01f, 1.9f, 0},
                   {0.05f, 0.8f, s.width * 0.9f}, glass);
      shapes::Part(body, "cargo", MeshShape::Box, {1.0f, 1.7f, 0}, {s.length - 2.2f, 2.6f, s.width},
                   {0.55f, 0.3f, 0.15f, 1});
      Wheels(body, s.length, s.width, 0.5f);
      break;
    case Look::Tanker:
      shapes::Part(body, "cab", MeshShape::Box, {-s.length * 0.5f + 1.0f, 1.4f, 0}, {2.0f, 2.2f, s.width},
                   {0.75f, 0.15f, 0.12f, 1});
      shapes::Part(body, "tank", MeshShape::Cylinder, {1.0f, 1.7f, 0}, {2.2f, (s.length - 2.2f) * 0.5f, 2.2f},
                   paint)
          ->transform()
          .setLocalEulerAngles({0.0f, 0.0f, 90.0f});
      shapes::Part(body, "frame", MeshShape::Box, {0.5f, 0.6f, 0}, {s.length, 0.3f, s.width * 0.8f}, dark);
      Wheels(body, s.length, s.width, 0.5f);
      break;
    case Look::Construction:
    case Look::TrainCrossing:
      break;
  }
  if (look != Look::Construction && look != Look::TrainCrossing) {
    // A soft shadow under the vehicle; knocked into the air, it fades and shrinks under the body.
    GameObject* shade = body->engine().CreateObject("shadow", &body->transform());
    BlobShadow* blob = shade->AddComponent<BlobShadow>();
    blob->follow = body;
    blob->size = {s.length * 1.1f, s.width * 1.25f};
  }
  // Rear lamps, seen by the player behind it.
  for (const float z : {-s.width * 0.4f, s.width * 0.4f})
    shapes::Part(body, "tail lamp", MeshShape::Box, {s.length * 0.5f, 0.7f, z}, {0.05f, 0.15f, 0.25f},
                 {0.9f, 0.1f, 0.1f, 1});
}

ParticleEffect* BlastEffect(GameObject* root) {
  GameObject* o = root->engine().CreateObject("blast", &root->transform());
  o->transform().setLocalPosition({0, 1.0f, 0});
  ParticleEffect* p = o->AddComponent<ParticleEffect>();
  p->playOnAwake = false;
  p->looping = false;
  p->emissionRate = 0.0f;
  p->burstCount = 24;
  p->maxParticles = 24;
  p->startColour = {1.0f, 0.55f, 0.1f, 1.0f};
  p->startSpeed = 5.0f;
  p->startLifetime = 0.5f;
  p->spreadAngle = 70.0f;
  return p;
}

// The parts every pooled object has: its mover (pooled), its body, the point its body flies to when
// knocked away, and its blast; and, unless `tag` is null, its own collider under that tag.
MoveObject* PooledRoot(GameObject& root, const char* tag, vec3 collider_centre, vec3 collider_size) {
  if (tag) {
    root.tag = tag;
    root.layer = layers::kTraffic;
    BoxCollider* box = root.AddComponent<BoxCollider>();
    box->center = collider_centre;
    box->size = collider_size;
  }
  MoveObject* m = root.AddComponent<MoveObject>();
  m->IsAdtoStorage = true;
  m->layerMask = layers::Mask(layers::kTraffic);
  GameObject* body = root.engine().CreateObject("Body", &root.transform());
  m->Body = body;
  // Knocked away, the body flies up and off to the side of the road, ahead of the rickshaw.
  GameObject* fly_to = root.engine().CreateObject("knock target", &root.transform());
  fly_to->transform().setLocalPosition({-30.0f, 0.0f, 14.0f});
  m->target = fly_to;
  m->lerpCurve = HopCurve::Arch(0.6f);
  m->Blast = BlastEffect(&root);
  return m;
}

}  // namespace

MoveObject* PooledTrafficRoot(GameObject& root, const char* tag, glm::vec3 collider_centre,
                              glm::vec3 collider_size) {
  return PooledRoot(root, tag, collider_centre, collider_size);
}

void TrafficVehicleBody(GameObject* body, const std::string& look, glm::vec4 paint) {
  VehicleBody(body, LookNamed(look), paint);
}

namespace {

ObjectTemplate VehicleTemplate(const TrafficKindData& kind) {
  const Look look = LookNamed(kind.look);
  const vec4 paint{kind.paint[0], kind.paint[1], kind.paint[2], 1.0f};
  return ObjectTemplate{
      kind.name, [look, paint, switch_line = kind.switchLine](GameObject& root) {
        const Dimensions s = SizeOf(look);
        MoveObject* m =
            PooledRoot(root, tags::kTraffic, {0, s.height * 0.5f, 0}, {s.length, s.height, s.width});
        m->car = true;
        m->switchLine = switch_line;
        m->vehicleLength = s.length;
        VehicleBody(m->Body.get(), look, paint);
        // Blinkers at the rear corners (own +z is the vehicle's right), off until used.
        for (const bool right : {false, true}) {
          GameObject* light =
              root.engine().CreateObject(right ? "light right" : "light left", &root.transform());
          shapes::Part(light, "lamp", MeshShape::Box,
                       {s.length * 0.5f + 0.02f, 0.95f, (right ? 1.0f : -1.0f) * s.width * 0.45f},
                       {0.05f, 0.18f, 0.2f}, {1.0f, 0.6f, 0.05f, 1});
          light->SetActive(false);
        }
      }};
}

ObjectTemplate ConstructionTemplate(const std::string& name) {
  return ObjectTemplate{
      name, [](GameObject& root) {
        MoveObject* m = PooledRoot(root, tags::kConstruction, {0, 0.75f, 0}, {6.0f, 1.5f, 2.4f});
        m->car = false;
        GameObject* body = m->Body.get();
        const vec4 orange{0.95f, 0.45f, 0.05f, 1}, white{0.95f, 0.95f, 0.95f, 1};
        for (const float x : {-2.6f, 2.6f}) {
          shapes::Part(body, "barrier", MeshShape::Box, {x, 0.6f, 0}, {0.2f, 0.35f, 2.4f}, orange);
          shapes::Part(body, "barrier stripe", MeshShape::Box, {x, 0.95f, 0}, {0.21f, 0.2f, 2.4f}, white);
        }
        for (int i = 0; i < 4; ++i)
          shapes::Part(body, "cone", MeshShape::Cylinder, {-1.8f + 1.2f * i, 0.4f, i % 2 ? 0.8f : -0.8f},
                       {0.4f, 0.4f, 0.4f}, orange);
        shapes::Part(body, "sand", MeshShape::Box, {0, 0.3f, 0}, {4.0f, 0.6f, 1.6f}, {0.75f, 0.62f, 0.4f, 1});
        shapes::Part(body, "sign", MeshShape::Box, {-3.0f, 1.5f, 0}, {0.1f, 1.0f, 1.0f},
                     {0.95f, 0.8f, 0.1f, 1})
            ->pattern = MeshPattern::Sign;
      }};
}

}  // namespace

void BuildTrainCrossing(GameObject& root, const EndlessHazardData& hazards) {
  // A goods train across the road: long enough to block every lane whichever lane the crossing stands in.
  // The train itself is a part of its own, tagged "Train": what the rickshaw meets is a hazard, not a
  // traffic vehicle to pay for.
  MoveObject* m = PooledRoot(root, nullptr, {}, {});
  m->car = false;
  GameObject* body = m->Body.get();
  GameObject* train = root.engine().CreateObject("train", &body->transform());
  train->tag = tags::kTrain;
  train->layer = layers::kTraffic;
  BoxCollider* box = train->AddComponent<BoxCollider>();
  box->center = {0, 1.8f, 0};
  box->size = {3.4f, 3.6f, 40.0f};
  // A camera left at or in the train (the rickshaw ran into it) would see one wall of colour.
  NearCameraHide* hide = train->AddComponent<NearCameraHide>();
  hide->bounds = box;
  hide->nearDistance = hazards.trainNearHide;
  for (int i = 0; i < 3; ++i) {
    const float z = -13.5f + 13.5f * static_cast<float>(i);
    hide->parts.emplace_back(
        shapes::Part(body, "wagon", MeshShape::Box, {0, 2.0f, z}, {3.2f, 3.0f, 12.8f},
                     i == 0 ? vec4{0.15f, 0.25f, 0.55f, 1} : vec4{0.45f, 0.2f, 0.12f, 1}));
  }
  for (const float x : {-1.2f, 1.2f})
    shapes::Part(body, "rail", MeshShape::Box, {x, 0.05f, 0}, {0.12f, 0.1f, 40.0f}, {0.45f, 0.45f, 0.5f, 1});
  for (const float x : {-6.0f, 6.0f})
    shapes::Part(body, "barrier arm", MeshShape::Box, {x, 1.0f, 0}, {0.15f, 0.15f, 18.0f},
                 {0.9f, 0.1f, 0.1f, 1})
        ->pattern = MeshPattern::Stripes;
  // The warning trigger: shown with the crossing, it raises the train warning a moment later.
  GameObject* trigger = root.engine().CreateObject("train warning", &root.transform());
  trigger->AddComponent<warning>()->wait = hazards.trainWarningWait;
}

const std::vector<std::string>& TrafficLooks() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const auto& look : kLooks) out.emplace_back(look.first);
    for (const std::string& look : CarrierLooks()) out.push_back(look);
    return out;
  }();
  return names;
}

void AddTrafficKinds(ObjectPool& pool, const EndlessSceneData& d) {
  for (const TrafficKindData& kind : d.traffic.kinds) {
    if (IsCarrierLook(kind.look)) {
      pool.AddKind(CarrierKindTemplate(kind), kind.prewarm);
      continue;
    }
    switch (LookNamed(kind.look)) {
      case Look::Construction:
        pool.AddKind(ConstructionTemplate(kind.name), kind.prewarm);
        break;
      case Look::TrainCrossing:
        pool.AddKind(ObjectTemplate{kind.name, [hazards = d.hazards](
                                                   GameObject& root) { BuildTrainCrossing(root, hazards); }},
                     kind.prewarm);
        break;
      default:
        pool.AddKind(VehicleTemplate(kind), kind.prewarm);
        break;
    }
  }
}

}  // namespace rk
