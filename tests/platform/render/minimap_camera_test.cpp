// The minimap: a camera from above that follows its target in a corner viewport, and draws what the main
// view leaves out by layer.
#include "platform/render/minimap_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/layers.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_list.h"
#include "render_fixture.h"

namespace rk::testing {
namespace {

constexpr int kMinimapLayer = layers::kMinimap;

class MinimapCameraTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    target = engine->CreateObject("Rickshaw");
    GameObject* o = engine->CreateObject("Minimap");
    camera = o->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 50.0f;
    camera->farClipPlane = 200.0f;
    camera->rect = {0.75f, 0.6f, 0.25f, 0.4f};
    camera->depth = 1.0f;
    minimap = o->AddComponent<MinimapCamera>();
    minimap->target = target;
  }
  GameObject* target = nullptr;
  Camera* camera = nullptr;
  MinimapCamera* minimap = nullptr;
};

// Where points around the rickshaw show on the minimap: its heading up (or north, unrotated), its right
// to the right. Viewport fractions, origin bottom-left, (0.5, 0.5) under the rickshaw.
TEST_F(MinimapCameraTest, FollowsTheTargetFromAboveWithItsHeadingUp) {
  struct Case {
    const char* name;
    float yaw;  // degrees, the target's heading (0 north, 90 east)
    bool rotate;
    glm::vec3 offset;  // from the target, world
    float x, y;        // where it shows
  };
  const Case cases[] = {
      {"ahead, heading north", 0, true, {0, 0, 10}, 0.5f, 0.6f},
      {"to the right, heading north",
       0,
       true,
       {10, 0, 0},
       0.5f + 10.0f / 50.0f / 2.0f / camera->Aspect(),
       0.5f},
      {"ahead, heading east", 90, true, {10, 0, 0}, 0.5f, 0.6f},
      {"to the right, heading east",
       90,
       true,
       {0, 0, -10},
       0.5f + 10.0f / 50.0f / 2.0f / camera->Aspect(),
       0.5f},
      {"north, heading east, unrotated", 90, false, {0, 0, 10}, 0.5f, 0.6f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 at{40.0f, 0.5f, -30.0f};
    target->transform().setPosition(at);
    target->transform().setEulerAngles({0, c.yaw, 0});
    minimap->rotateWithTarget = c.rotate;
    minimap->LateUpdate();
    EXPECT_NEAR(glm::distance(camera->transform().position(), at + glm::vec3(0, minimap->height, 0)), 0.0f,
                1e-3f);
    const glm::vec3 v = camera->WorldToViewportPoint(at + c.offset);
    EXPECT_NEAR(v.x, c.x, 1e-3f);
    EXPECT_NEAR(v.y, c.y, 1e-3f);
    EXPECT_NEAR(v.z, minimap->height, 1e-2f);
  }
}

TEST_F(MinimapCameraTest, WithNoTargetItStaysWhereItIs) {
  minimap->target = nullptr;
  camera->transform().setPosition({1, 2, 3});
  minimap->LateUpdate();
  EXPECT_EQ(camera->transform().position(), glm::vec3(1, 2, 3));
  engine->DestroyImmediate(target);
  minimap->target = nullptr;
  minimap->LateUpdate();
  EXPECT_EQ(camera->transform().position(), glm::vec3(1, 2, 3));
}

// The guidance line sits on a layer the driving view leaves out: only the minimap draws it, into its
// corner of the screen.
TEST_F(MinimapCameraTest, ALineOnTheMinimapLayerIsDrawnByTheMinimapOnly) {
  Camera* main = AddCamera("Main", {0, 20, -40}, {20, 0, 0});
  main->cullingMask = ~(1 << kMinimapLayer);
  target->transform().setPosition({0, 0, 0});
  minimap->LateUpdate();
  GameObject* guide = engine->CreateObject("Guide");
  guide->layer = kMinimapLayer;
  auto* line = guide->AddComponent<LineRenderer>();
  line->setWidth(3.0f);
  const glm::vec3 points[] = {{0, 0.3f, 0}, {0, 0.3f, 30}, {20, 0.3f, 30}};
  line->SetPositions(points);
  RenderList list;
  list.Build(*engine, RenderQualityForLevel(QualitySettings::GetQualityLevel()), Screen::width,
             Screen::height);
  ASSERT_EQ(list.viewCount(), 2);
  const CameraView& first = list.view(0);
  const CameraView& second = list.view(1);
  EXPECT_EQ(first.camera, main) << "lower depth first";
  EXPECT_TRUE(first.effects.empty());
  EXPECT_EQ(second.camera, camera);
  EXPECT_FALSE(second.effects.empty());
  EXPECT_FLOAT_EQ(second.rect.x, 0.75f);
  EXPECT_FLOAT_EQ(second.rect.width, 0.25f);
  // Moved onto the default layer, both draw it.
  guide->layer = 0;
  list.Build(*engine, RenderQualityForLevel(QualitySettings::GetQualityLevel()), Screen::width,
             Screen::height);
  EXPECT_FALSE(list.view(0).effects.empty());
}

}  // namespace
}  // namespace rk::testing
