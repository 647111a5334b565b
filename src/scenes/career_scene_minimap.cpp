// Scene 2's minimap: a second camera looking down on the rickshaw, in the top-right corner of the screen
// under the coin counter, showing the guidance line of the leg being driven.
#include "career/gameplay_manager.h"
#include "career/minimap_follow.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/render/camera.h"
#include "platform/render/minimap_camera.h"
#include "scenes/career_scene_parts.h"

namespace rk::career_scene {
namespace {

constexpr ViewportRect kCorner{0.78f, 0.46f, 0.20f, 0.34f};  // fractions of the screen, origin bottom-left
constexpr float kShownHalfHeight = 70.0f;  // m of the map from the rickshaw to the minimap's top edge
constexpr float kHeight = 120.0f;          // m above the rickshaw
constexpr glm::vec4 kBackground{0.16f, 0.22f, 0.16f, 1.0f};

}  // namespace

void BuildMinimap(Engine& e, GameplayManger& m) {
  GameObject* map = e.CreateObject("Minimap");
  map->SetActive(false);  // the manager shows it once the rickshaw is spawned
  Camera* c = map->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = kShownHalfHeight;
  c->nearClipPlane = 1.0f;
  c->farClipPlane = kHeight + 50.0f;
  c->rect = kCorner;
  c->depth = 1.0f;
  c->backgroundColor = kBackground;
  c->cullingMask = layers::kAllMask;
  auto* follow = map->AddComponent<MinimapCamera>();
  follow->height = kHeight;
  follow->rotateWithTarget = true;
  map->AddComponent<MinimapFollowPlayer>();
  m.map = map;
  // The driving view leaves the minimap's own layer out.
  if (GameObject* main = m.VehicleCamera.get())
    if (auto* view = main->GetComponent<Camera>()) view->cullingMask &= ~layers::Mask(layers::kMinimap);
}

}  // namespace rk::career_scene
