/*
 * Builds a complete scene from code: fog and ambient light, two cameras, a sun, the ground with a
 * road and a sign, then a grid of boxes that a small component keeps turning. Shape makes the
 * visible objects and returns their renderer, so the builder can add patterns afterwards. Box
 * sizes, colours and speeds come from the box index without random numbers, so each build starts
 * out the same. RegisterBoxTestScene hands the builder to SceneManager.
 */
#include "scenes/box_test_scene.h"

#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"

namespace rk {
namespace {

// 300 boxes in 20 columns give 15 full rows; a count that 20 does not divide would only leave the
// last row short.
constexpr int kBoxes = 300;
constexpr int kColumns = 20;

// Turns its object about y at `degreesPerSecond`, so every frame has moving geometry to draw.
class BoxTestSpinner : public Component {
 public:
  float degreesPerSecond = 45.0f;
  // Scaling by the frame time keeps the speed independent of the frame rate: 45 degrees per second
  // over a 0.02 s frame is a turn of 0.9 degrees.
  void Update() override { transform().Rotate({0.0f, degreesPerSecond * Time::deltaTime, 0.0f}); }
};

RK_REGISTER(BoxTestSpinner) { r.field("degreesPerSecond", &BoxTestSpinner::degreesPerSecond); }

MeshRenderer* Shape(Engine& e, const std::string& name, MeshShape shape, glm::vec3 pos, glm::vec3 scale,
                    glm::vec4 color) {
  GameObject* o = e.CreateObject(name);
  o->transform().setPosition(pos);
  o->transform().setLocalScale(scale);
  auto* m = o->AddComponent<MeshRenderer>();
  m->shape = shape;
  m->color = color;
  return m;
}

void BuildBoxTestScene(Engine& e) {
  // These settings are static and not owned by a scene object, so the builder sets them itself
  // instead of relying on what was there before.
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.72f, 0.80f, 0.90f, 1.0f};
  RenderSettings::fogDensity = 0.012f;
  RenderSettings::ambientLight = {0.35f, 0.37f, 0.42f, 1.0f};

  GameObject* cam = e.CreateObject("Main Camera");
  cam->tag = tags::kMainCamera;
  cam->transform().setPosition({0.0f, 14.0f, -34.0f});
  cam->transform().setEulerAngles({22.0f, 0.0f, 0.0f});
  Camera* c = cam->AddComponent<Camera>();
  // The background matches the fog, so distant shapes fade into it without a visible edge.
  c->backgroundColor = RenderSettings::fogColor;
  c->fieldOfView = 55.0f;
  c->farClipPlane = 400.0f;

  GameObject* mini = e.CreateObject("Minimap Camera");
  mini->transform().setPosition({0.0f, 120.0f, 10.0f});
  mini->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
  Camera* m = mini->AddComponent<Camera>();
  m->orthographic = true;
  m->orthographicSize = 40.0f;
  m->depth = 1.0f;
  // Shares of the screen: 0.78 + 0.2 and 0.70 + 0.27 leave margins of 0.02 and 0.03.
  m->rect = {0.78f, 0.70f, 0.2f, 0.27f};
  m->backgroundColor = {0.10f, 0.12f, 0.16f, 1.0f};

  GameObject* sun = e.CreateObject("Directional Light");
  sun->transform().setEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.0f;

  Shape(e, "Ground", MeshShape::Plane, {0, 0, 40}, {16, 1, 16}, {0.30f, 0.55f, 0.25f, 1})->pattern =
      MeshPattern::Checker;
  // Found by the name given in the statement above, so the two texts must stay equal.
  MeshRenderer* ground = e.Find("Ground")->GetComponent<MeshRenderer>();
  ground->patternColor = {0.26f, 0.48f, 0.22f, 1};
  ground->textureScale = {8, 8};
  // Raised 0.02 above the ground plane, since two surfaces at the same height would flicker
  // through each other.
  MeshRenderer* road =
      Shape(e, "Road", MeshShape::Plane, {0, 0.02f, 40}, {1.34f, 1, 16}, {0.22f, 0.22f, 0.24f, 1});
  road->pattern = MeshPattern::Stripes;
  road->textureScale = {5, 40};
  MeshRenderer* sign = Shape(e, "Sign", MeshShape::Quad, {9, 4, 10}, {5, 3, 1}, {0.1f, 0.45f, 0.2f, 1});
  sign->pattern = MeshPattern::Sign;
  Shape(e, "SignPost", MeshShape::Cylinder, {9, 1.25f, 10.2f}, {0.25f, 1.25f, 0.25f}, {0.6f, 0.6f, 0.6f, 1});
  Shape(e, "Sun Ball", MeshShape::Sphere, {-10, 3, 6}, {3, 3, 3}, {0.95f, 0.75f, 0.2f, 1});

  for (int i = 0; i < kBoxes; ++i) {
    const int col = i % kColumns, row = i / kColumns;
    // Centres the columns on x = 0: column 0 lies at (0 - 9.5) * 3 = -28.5 and column 19 at 28.5.
    const float x = (static_cast<float>(col) - (kColumns - 1) * 0.5f) * 3.0f;
    const float z = static_cast<float>(row) * 4.0f;
    // Indices 0 to 4 give heights 0.6, 1.4, 2.2, 1.0 and 1.8, then repeat. As 5 divides the 20
    // columns, a column has one height in all its rows.
    const float h = 0.6f + 0.4f * static_cast<float>((i * 7) % 5);
    // Half plus half a sine stays within 0 to 1; the differing steps and offsets keep the three
    // channels from moving together.
    const glm::vec4 color{0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.37f),
                          0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.53f + 2.0f),
                          0.5f + 0.5f * std::sin(static_cast<float>(i) * 0.71f + 4.0f), 1.0f};
    MeshRenderer* box =
        Shape(e, "Box" + std::to_string(i), MeshShape::Box, {x, h * 0.5f, z}, {1.4f, h, 1.4f}, color);
    // Speeds run from 20 to 100 degrees per second in nine steps; 9 does not divide 20, so
    // neighbouring rows differ.
    box->gameObject().AddComponent<BoxTestSpinner>()->degreesPerSecond =
        20.0f + static_cast<float>(i % 9) * 10.0f;
  }
}

}  // namespace

void RegisterBoxTestScene() { SceneManager::Register(kBoxTestSceneIndex, "BoxTest", BuildBoxTestScene); }

}  // namespace rk
