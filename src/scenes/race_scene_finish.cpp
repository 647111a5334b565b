// The race's finish. The race ends where the road's first junction would be; until the streamed road
// marks its junctions, the finish is a line of its own that the road mover brings towards the rickshaw
// from `distance` units ahead (RaceFinishLine rides with the road), and this is the one place that makes
// it.
#include "platform/core/engine.h"
#include "platform/core/tags.h"
#include "platform/physics/box_collider.h"
#include "race/race_finish_line.h"
#include "scenes/endless_scene_shapes.h"
#include "scenes/race_scene.h"

namespace rk {

GameObject* PlaceRaceFinish(Engine& e, float distance, float road_width) {
  GameObject* finish = e.CreateObject("RaceFinish");
  finish->tag = tags::kRoadAnimater;
  finish->transform().setPosition({2.0f - distance, 0.0f, 0.0f});
  // Deep along x, so even a boosted road (about 1.7 units per physics step) cannot step over it.
  BoxCollider* line = finish->AddComponent<BoxCollider>();
  line->isTrigger = true;
  line->center = {0.0f, 1.5f, 0.0f};
  line->size = {4.0f, 3.0f, road_width + 4.0f};
  finish->AddComponent<RaceFinishLine>();
  // A chequered strip across the road under a gantry.
  const float half = road_width * 0.5f;
  for (int i = 0; i < 16; ++i) {
    const float z = -half + (static_cast<float>(i) + 0.5f) * road_width / 16.0f;
    shapes::Part(finish, "chequer", MeshShape::Box, {0.0f, 0.02f, z}, {1.2f, 0.02f, road_width / 16.0f},
                 i % 2 ? glm::vec4{0.05f, 0.05f, 0.05f, 1} : glm::vec4{0.95f, 0.95f, 0.95f, 1});
  }
  for (const float side : {-1.0f, 1.0f})
    shapes::Part(finish, "gantry post", MeshShape::Box, {0.0f, 3.0f, side * (half + 0.6f)},
                 {0.4f, 6.0f, 0.4f}, {0.8f, 0.1f, 0.1f, 1});
  shapes::Part(finish, "gantry", MeshShape::Box, {0.0f, 6.0f, 0.0f}, {0.6f, 0.8f, road_width + 1.6f},
               {0.8f, 0.1f, 0.1f, 1});
  return finish;
}

}  // namespace rk
