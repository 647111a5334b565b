// Scene 2's next-light marker on the minimap: a light head seen from above, over the next signalled
// junction on the route of the leg being driven (career/next_signal_marker.h).
#include <glm/gtc/quaternion.hpp>

#include "career/next_signal_marker.h"
#include "career/route_guidance.h"
#include "career/traffic_signal.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "scenes/career_scene_parts.h"
#include "scenes/endless_scene_shapes.h"

namespace rk::career_scene {
namespace {

// Sizes in metres on a minimap that shows about 140 m top to bottom in some 250 pixels: a lamp of 4.5 m is
// some 8 pixels across, enough to tell a disc from a diamond.
constexpr float kLamp = 4.5f;     // m, lamp diameter
constexpr float kLampGap = 5.5f;  // m between lamp centres, along the heading
constexpr glm::vec4 kHousing{0.08f, 0.08f, 0.09f, 1.0f};
constexpr glm::vec4 kBarWhite{0.97f, 0.97f, 0.97f, 1.0f};

MeshRenderer* MinimapPart(GameObject* parent, const std::string& name, MeshShape shape, glm::vec3 at,
                          glm::vec3 size, glm::vec4 colour) {
  MeshRenderer* m = shapes::Part(parent, name, shape, at, size, colour);
  m->gameObject().layer = layers::kMinimap;
  return m;
}

}  // namespace

void BuildNextSignalMarker(Engine& e, float reach) {
  GameObject* holder = e.CreateObject("NextSignal");
  auto* marker = holder->AddComponent<NextSignalMarker>();
  marker->reach = reach;
  // The junctions' lights and every level's own lights (only those of the level playing are active).
  std::vector<TrafficSignal*> signals;
  e.FindObjectsOfType(signals, true);
  for (TrafficSignal* s : signals) marker->signals.emplace_back(s);
  std::vector<MinimapNavigation*> guides;
  e.FindObjectsOfType(guides, true);
  for (MinimapNavigation* g : guides) marker->guides.emplace_back(g);

  // Local +z is the rickshaw's heading, the top of the minimap: red ahead, amber, green behind.
  GameObject* head_object = e.CreateObject("NextSignalLamps", &holder->transform());
  head_object->layer = layers::kMinimap;
  MinimapPart(head_object, "NextSignalHousing", MeshShape::Box, {0, 0, 0},
              {kLamp + 1.5f, 0.4f, 2.0f * kLampGap + kLamp + 1.5f}, kHousing);
  auto* head = head_object->AddComponent<SignalHead>();
  head->lamps[0] = MinimapPart(head_object, "NextSignalRed", MeshShape::Sphere, {0, 0.6f, kLampGap},
                               glm::vec3(kLamp), kHousing);
  MeshRenderer* amber = MinimapPart(head_object, "NextSignalAmber", MeshShape::Box, {0, 0.6f, 0},
                                    glm::vec3(kLamp * 0.72f), kHousing);
  amber->transform().setLocalRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
  head->lamps[1] = amber;
  head->lamps[2] = MinimapPart(head_object, "NextSignalGreen", MeshShape::Sphere, {0, 0.6f, -kLampGap},
                               glm::vec3(kLamp), kHousing);
  // Across the red lamp, above it: the sign of "stop" without its colour.
  GameObject* bar = e.CreateObject("NextSignalStopBar", &head_object->transform());
  bar->layer = layers::kMinimap;
  MinimapPart(bar, "NextSignalStopBarMesh", MeshShape::Box, {0, 3.2f, kLampGap}, {kLamp + 1.0f, 0.3f, 1.2f},
              kBarWhite);
  head->stopBar = bar;
  head->Show(SignalLight::Red);
  marker->head = head;
  head_object->SetActive(false);
}

}  // namespace rk::career_scene
