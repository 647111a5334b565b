// Gathering a frame on the CPU: which renderers each camera draws, in which batch and order.
#include "platform/render/render_list.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/fx/particle_effect.h"
#include "platform/fx/radial_blur.h"
#include "platform/render/line_renderer.h"
#include "render_fixture.h"

namespace rk::testing {
namespace {

class RenderListTest : public RenderTest {
 protected:
  // Gathers with the quality level and screen size of the moment, so a test can change either and
  // call it again. The returned view belongs to the list: read it before the next Build refills
  // it.
  const CameraView& Build() {
    list.Build(*engine, RenderQualityForLevel(QualitySettings::GetQualityLevel()), Screen::width,
               Screen::height);
    return list.view(0);
  }
  static size_t InBatch(const CameraView& v, MeshShape s, MeshPattern p = MeshPattern::None) {
    return v.batches[static_cast<size_t>(BatchIndex(s, p))].size();
  }
  RenderList list;
};

TEST_F(RenderListTest, RenderersGroupByShapeAndPattern) {
  AddCamera("Cam", {0, 0, -10});
  AddShape("A", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1});
  AddShape("B", MeshShape::Box, {1, 0, 0}, {0, 1, 0, 1});
  // The pattern is part of the batch key, so this plane must land in a batch of its own and leave
  // the plain plane batch empty.
  AddShape("Road", MeshShape::Plane, {0, -1, 0}, {0.2f, 0.2f, 0.2f, 1})->pattern = MeshPattern::Stripes;
  AddShape("Ball", MeshShape::Sphere, {-1, 0, 0}, {1, 1, 1, 1});
  const CameraView& v = Build();
  EXPECT_EQ(v.instanceCount, 4);
  EXPECT_EQ(InBatch(v, MeshShape::Box), 2u);
  EXPECT_EQ(InBatch(v, MeshShape::Plane, MeshPattern::Stripes), 1u);
  EXPECT_EQ(InBatch(v, MeshShape::Plane), 0u);
  EXPECT_EQ(InBatch(v, MeshShape::Sphere), 1u);
}

TEST_F(RenderListTest, HiddenDisabledInactiveAndDestroyedRenderersAreNotDrawn) {
  AddCamera("Cam", {0, 0, -10});
  AddShape("Shown", MeshShape::Box, {0, 0, 0}, {1, 1, 1, 1});
  // Each of these four is kept out by a different switch: the visible flag, the component, its
  // object, and destruction. They stand where the shown box stands, so culling cannot be what
  // removes them.
  AddShape("Hidden", MeshShape::Box, {0, 0, 0}, {1, 1, 1, 1})->visible = false;
  AddShape("Disabled", MeshShape::Box, {0, 0, 0}, {1, 1, 1, 1})->setEnabled(false);
  AddShape("Inactive", MeshShape::Box, {0, 0, 0}, {1, 1, 1, 1})->gameObject().SetActive(false);
  GameObject* doomed = &AddShape("Doomed", MeshShape::Box, {0, 0, 0}, {1, 1, 1, 1})->gameObject();
  engine->DestroyImmediate(doomed);
  EXPECT_EQ(Build().instanceCount, 1);
}

// Effects come from their own live lists: only the active, enabled ones with something to draw, in the
// order they were made, and gathering them walks no list of every object.
TEST_F(RenderListTest, EffectsAreGatheredFromTheirLiveListsInTheOrderTheyWereMade) {
  AddCamera("Cam", {0, 0, -10});
  // Two points make one segment, which is drawn as one quad of two triangles, six vertices.
  const auto line = [&](const std::string& name, glm::vec4 colour) {
    LineRenderer* l = engine->CreateObject(name)->AddComponent<LineRenderer>();
    const glm::vec3 points[] = {{-1, 0, 0}, {1, 0, 0}};
    l->SetPositions(points);
    l->setColour(colour);
    return l;
  };
  LineRenderer* first = line("First", {1, 0, 0, 1});
  line("Disabled", {0, 1, 0, 1})->setEnabled(false);
  line("Inactive", {0, 1, 0, 1})->gameObject().SetActive(false);
  engine->DestroyImmediate(&line("Doomed", {0, 1, 0, 1})->gameObject());
  // One point makes no segment, so this line has nothing to draw although it is active and
  // enabled.
  line("Single", {0, 1, 0, 1})->positionCount = 1;
  LineRenderer* toggled = line("Toggled", {0, 0, 1, 1});
  line("Last", {1, 1, 0, 1});
  ParticleEffect* idle = engine->CreateObject("Idle")->AddComponent<ParticleEffect>();
  idle->playOnAwake = false;
  // Leaves the effect enabled but without particles, so it must add no vertices.
  idle->StopAndClear();
  // Off and on again: its place in the live list changes, its drawing order does not.
  toggled->setEnabled(false);
  first->setEnabled(false);
  // Toggled comes back before First, so drawing in the order of enabling would put blue ahead of
  // red.
  toggled->setEnabled(true);
  first->setEnabled(true);

  // Read just before Build, so the comparison covers the gathering alone and not the setup above.
  const uint64_t scans = engine->fullScans();
  const CameraView& v = Build();
  EXPECT_EQ(engine->fullScans(), scans);
  // First, Toggled and Last remain: 3 lines of 6 vertices are 18, and vertices 0, 6 and 12 each
  // begin a line.
  ASSERT_EQ(v.effects.size(), 3u * 6u) << "one quad per drawn line";
  EXPECT_EQ(v.effects[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(v.effects[6].color, glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(v.effects[12].color, glm::vec4(1, 1, 0, 1));

  ParticleEffect* burst = engine->CreateObject("Burst")->AddComponent<ParticleEffect>();
  // The particles exist at once, without an engine step: 4 of them add 24 vertices to the 18 of
  // the lines.
  burst->Emit(4);
  EXPECT_EQ(Build().effects.size(), 3u * 6u + 4u * 6u) << "one billboard per live particle";
  // Particles that are still alive are not drawn either once their component is off.
  burst->setEnabled(false);
  EXPECT_EQ(Build().effects.size(), 3u * 6u);
}

// A camera's radial blur is drawn with the taps it asks for up to the quality level's most, and not at
// all where the level draws none.
TEST_F(RenderListTest, ARadialBlurTakesItsTapsUpToTheQualityLevelsMost) {
  Camera* cam = AddCamera("Cam", {0, 0, -10});
  RadialBlur* blur = cam->gameObject().AddComponent<RadialBlur>();
  blur->intensity = 0.05f;
  struct Case {
    int level, asked, drawn;  // drawn 0: no blur
  };
  // Level 3 allows 4 taps, so a request for 8 is cut to 4 while a request for 2 stands. Level 5
  // cuts 40 to 16. Levels 0 and 2 draw no blur whatever is asked.
  const Case cases[] = {{0, 8, 0}, {2, 8, 0}, {3, 8, 4}, {3, 2, 2}, {4, 8, 8}, {5, 8, 8}, {5, 40, 16}};
  for (const Case& c : cases) {
    QualitySettings::SetQualityLevel(c.level);
    blur->samples = c.asked;
    const CameraView& v = Build();
    // An intensity of 0 is how a view says that it has no blur, so the sample count is not looked
    // at in that case.
    if (c.drawn == 0) {
      EXPECT_EQ(v.blurIntensity, 0.0f) << c.level;
      continue;
    }
    EXPECT_EQ(v.blurIntensity, 0.05f) << c.level;
    EXPECT_EQ(v.blurSamples, c.drawn) << c.level << " asked " << c.asked;
  }
  // The last case left level 5 in force, which does draw blur, so only the disabled component can
  // bring the intensity to 0.
  blur->setEnabled(false);
  EXPECT_EQ(Build().blurIntensity, 0.0f);
}

TEST_F(RenderListTest, InstancesCarryTheWorldPoseColourAndPatternSettings) {
  AddCamera("Cam", {0, 0, -10});
  GameObject* parent = engine->CreateObject("Car");
  parent->transform().setPosition({2, 0, 0});
  MeshRenderer* wheel = AddShape("Wheel", MeshShape::Cylinder, {0, 0, 0}, {0.1f, 0.2f, 0.3f, 1});
  wheel->transform().SetParent(&parent->transform(), false);
  // Set after the parenting, so it counts from the car: (2, 0, 0) plus (0, 1, 0) puts the wheel at
  // (2, 1, 0) in the world.
  wheel->transform().setLocalPosition({0, 1, 0});
  wheel->textureScale = {2, 3};
  wheel->textureOffset = {0.5f, 0.25f};
  const CameraView& v = Build();
  // Reading with at() makes an empty batch throw instead of reading past its end.
  const InstanceData& d =
      v.batches[static_cast<size_t>(BatchIndex(MeshShape::Cylinder, MeshPattern::None))].at(0);
  // Column 3 of the model matrix is the world translation.
  EXPECT_FLOAT_EQ(d.model[3].x, 2.0f);
  EXPECT_FLOAT_EQ(d.model[3].y, 1.0f);
  EXPECT_FLOAT_EQ(d.color.b, 0.3f);
  // Scale goes into x and y, offset into z and w.
  EXPECT_EQ(d.uvTransform, glm::vec4(2, 3, 0.5f, 0.25f));
}

TEST(NearKeyTest, FlatShapesGoByTheEyesHeightOverThemSolidOnesByTheirBoundingSphere) {
  struct Case {
    const char* name;
    MeshShape shape;
    glm::mat4 model;
    float radius;
    float key;
  };
  // The eye is 3 above the origin, so a plane at y = -0.05 has the key 3 + 0.05 = 3.05, even with
  // its centre 40 away along x.
  const glm::vec3 eye{0, 3, 0};
  const glm::mat4 plane_at = glm::translate(glm::mat4(1.0f), glm::vec3(40, -0.05f, 0));
  // The scale is applied before the translation, so the surface stays at y = -0.05. The radius of
  // 200 must not count: measured by its bounding sphere this ground would have the key 0.
  const glm::mat4 stretched = glm::scale(plane_at, glm::vec3(30, 1, 60));  // a long piece of ground
  const glm::mat4 quad_wall = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 10));
  // Level with the eye and 20 ahead: 20 less the radius of 1 gives 19. In the last case the eye is
  // 3 from the centre with a radius of 5, and the key stops at 0 instead of going to -2.
  const glm::mat4 box_ahead = glm::translate(glm::mat4(1.0f), glm::vec3(0, 3, 20));
  const Case cases[] = {
      {"ground below the eye, wherever its centre", MeshShape::Plane, plane_at, 7.0f, 3.05f},
      {"scaling does not move the surface", MeshShape::Plane, stretched, 200.0f, 3.05f},
      {"a quad faces along z", MeshShape::Quad, quad_wall, 0.7f, 10.0f},
      {"a box: distance to its bounding sphere", MeshShape::Box, box_ahead, 1.0f, 19.0f},
      {"the eye inside a solid's bounds", MeshShape::Box, glm::mat4(1.0f), 5.0f, 0.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(NearKey(c.shape, c.model, eye, c.radius), c.key, 1e-4f) << c.name;
}

// Opaque batches are drawn nearest first, so what lies behind fails the depth test before it is shaded:
// of the layered road surfaces the top one first, then the one under it, the ground last.
TEST_F(RenderListTest, BatchesAndTheirInstancesAreOrderedNearestFirst) {
  AddCamera("Cam", {0, 3, -10}, {10, 0, 0});
  AddShape("Ground", MeshShape::Plane, {0, -0.05f, 30}, {0, 1, 0, 1}, {40, 1, 40});
  // Same shape and pattern as the ground, so both share a batch and only the order inside it can
  // put the asphalt first: its key is 3, the ground's 3.05.
  AddShape("Asphalt", MeshShape::Plane, {0, 0, 30}, {0.1f, 0.1f, 0.1f, 1}, {2, 1, 40});
  AddShape("Lane marks", MeshShape::Plane, {0, 0.01f, 30}, {0.1f, 0.1f, 0.1f, 1}, {1.5f, 1, 40})->pattern =
      MeshPattern::Stripes;
  // Added far, near, mid, so neither the order of creation nor its reverse gives the expected
  // result.
  AddShape("Far car", MeshShape::Box, {0, 0.5f, 60}, {1, 0, 0, 1});
  AddShape("Near car", MeshShape::Box, {0, 0.5f, 0}, {0, 0, 1, 1});
  AddShape("Mid car", MeshShape::Box, {0, 0.5f, 20}, {0, 1, 0, 1});
  const CameraView& v = Build();
  // Within a batch: the near car, the mid one, the far one; the asphalt over the ground.
  const auto& boxes = v.batches[static_cast<size_t>(BatchIndex(MeshShape::Box, MeshPattern::None))];
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_FLOAT_EQ(boxes[0].model[3].z, 0.0f);
  EXPECT_FLOAT_EQ(boxes[1].model[3].z, 20.0f);
  EXPECT_FLOAT_EQ(boxes[2].model[3].z, 60.0f);
  const auto& planes = v.batches[static_cast<size_t>(BatchIndex(MeshShape::Plane, MeshPattern::None))];
  ASSERT_EQ(planes.size(), 2u);
  EXPECT_FLOAT_EQ(planes[0].model[3].y, 0.0f);
  EXPECT_FLOAT_EQ(planes[1].model[3].y, -0.05f);
  // Across batches: the lane marks (2.99 m under the eye) before the plain planes (3 m); the three drawn
  // batches before every empty one.
  const auto position = [&](MeshShape s, MeshPattern p) {
    // The place of a batch in the drawing order. -1 would mean that the order leaves the batch
    // out, which the count at the end of the test rules out.
    for (int i = 0; i < kBatchCount; ++i)
      if (v.batchOrder[static_cast<size_t>(i)] == BatchIndex(s, p)) return i;
    return -1;
  };
  const int marks = position(MeshShape::Plane, MeshPattern::Stripes);
  const int plain = position(MeshShape::Plane, MeshPattern::None);
  EXPECT_LT(marks, plain);
  // Three batches hold something: boxes, plain planes and striped planes. They take places 0 to 2,
  // and from 3 on every batch must be empty.
  EXPECT_LT(position(MeshShape::Box, MeshPattern::None), 3);
  EXPECT_LT(plain, 3);
  for (int i = 3; i < kBatchCount; ++i)
    EXPECT_TRUE(v.batches[static_cast<size_t>(v.batchOrder[static_cast<size_t>(i)])].empty()) << i;
  // Each batch index appears once.
  std::array<int, kBatchCount> seen{};
  // With each index seen exactly once the order is a permutation, so no batch is drawn twice or
  // skipped.
  for (const int b : v.batchOrder) ++seen[static_cast<size_t>(b)];
  for (const int n : seen) EXPECT_EQ(n, 1);
}

TEST_F(RenderListTest, CamerasDrawInDepthOrderWithTheirOwnViewports) {
  Camera* mini = AddCamera("Minimap", {0, 50, 0}, {90, 0, 0});
  // The minimap is made first but has the higher depth, so it must come second, over the main
  // view.
  mini->depth = 5;
  mini->rect = {0.75f, 0.0f, 0.25f, 0.25f};
  mini->clearFlags = CameraClear::DepthOnly;
  AddCamera("Main", {0, 0, -10});
  Camera* off = AddCamera("Off", {0, 0, -10});
  // A disabled camera takes up no view, which leaves two.
  off->setEnabled(false);
  Build();
  ASSERT_EQ(list.viewCount(), 2);
  EXPECT_EQ(list.view(0).camera->gameObject().name, "Main");
  EXPECT_EQ(list.view(1).camera->gameObject().name, "Minimap");
  EXPECT_FALSE(list.view(1).clearColor);
  // The rect is in fractions of the screen: 0.75 of 320 is 240, 0.25 of 320 is 80, and 0.25 of 180
  // is 45.
  const PixelRect px = ToPixels(list.view(1).rect, 320, 180);
  EXPECT_EQ(px.x, 240);
  EXPECT_EQ(px.y, 0);
  EXPECT_EQ(px.width, 80);
  EXPECT_EQ(px.height, 45);
}

TEST_F(RenderListTest, CullingSkipsWhatTheCameraCannotSee) {
  Camera* cam = AddCamera("Cam", {0, 0, 0});
  // Far beyond the box at 900, so what drops that box is the quality level's draw distance and not
  // the clip plane.
  cam->farClipPlane = 1000;
  struct Case {
    const char* name;
    glm::vec3 position;
    int layer;
    bool drawn;
  };
  const Case cases[] = {
      {"ahead", {0, 0, 20}, 0, true},
      {"behind", {0, 0, -20}, 0, false},
      {"far beyond the draw distance", {0, 0, 900}, 0, false},
      {"big and partly in view", {0, 0, 0}, 0, true},
      {"on a layer the camera leaves out", {0, 0, 20}, 9, false},
  };
  // Clears bit 9 alone. The box on layer 9 stands where the one ahead stands, so only the mask can
  // keep it out.
  cam->cullingMask = ~(1 << 9);
  QualitySettings::SetQualityLevel(0);  // the shortest draw distance
  for (const Case& c : cases) {
    GameObject* o = &AddShape(c.name, MeshShape::Box, c.position, {1, 1, 1, 1})->gameObject();
    o->layer = c.layer;
    EXPECT_EQ(Build().instanceCount, c.drawn ? 1 : 0) << c.name;
    // Removed before the next case, so the count is always that of a single box.
    engine->DestroyImmediate(o);
  }
}

TEST_F(RenderListTest, TheEarliestLightLightsTheSceneAndFogComesFromTheSettings) {
  AddCamera("Cam", {0, 0, -10});
  Light* sun = AddSun({90, 0, 0});  // pointing straight down
  sun->intensity = 2.0f;
  sun->color = {1, 0.5f, 0.25f, 1};
  // Made later and pointing along z. If it were chosen, the direction's y would be 0 instead of
  // -1.
  AddSun({0, 0, 0})->gameObject().name = "Second";
  RenderSettings::fog = true;
  RenderSettings::fogDensity = 0.05f;
  Build();
  const SceneLighting& l = list.lighting();
  EXPECT_NEAR(l.direction.y, -1.0f, 1e-5f);
  // The colour arrives already multiplied by the intensity: (1, 0.5, 0.25) times 2.
  EXPECT_EQ(l.color, glm::vec3(2.0f, 1.0f, 0.5f));
  EXPECT_TRUE(l.fog);
  EXPECT_FLOAT_EQ(l.fogDensity, 0.05f);
}

TEST_F(RenderListTest, WorldToScreenPointFollowsTheCameraView) {
  Camera* cam = AddCamera("Cam", {0, 0, -10});
  // The origin lies straight ahead, so it falls on the middle of the 320 by 180 screen, and z is
  // its distance of 10 from the camera.
  const glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 160.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 90.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  const glm::vec3 right_up = cam->WorldToScreenPoint({1, 1, 0});
  EXPECT_GT(right_up.x, 160.0f);
  EXPECT_GT(right_up.y, 90.0f);  // screen points have their origin at the bottom left
  // A negative z is how a caller tells that a point lies behind the camera.
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
  EXPECT_EQ(Camera::main(), cam);
}

}  // namespace
}  // namespace rk::testing
