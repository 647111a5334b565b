// The GL ES 3 renderer on SDL's offscreen driver: what lands in the pixels.
#include "platform/render/gl_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/fx/radial_blur.h"
#include "platform/render/render_quality.h"
#include "platform/render/screenshot.h"
#include "platform/window/window.h"
#include "render_fixture.h"

// GL drivers keep allocations until the process ends; leak checks are for the headless code.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace rk::testing {
namespace {

struct Pixel {
  int r, g, b;
};

class GlRendererTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    WindowConfig config;
    config.width = Screen::width;
    config.height = Screen::height;
    config.hidden = true;
    config.offscreen = true;
    std::string error;
    window = Window::Create(config, &error);
    if (!window) GTEST_SKIP() << "no GL ES 3 context: " << error;
    renderer = CreateGlRenderer(&error);
    ASSERT_TRUE(renderer) << error;
  }
  void TearDown() override {
    renderer.reset();
    window.reset();
    RenderTest::TearDown();
  }

  // Renders one frame and reads it back (top row first).
  void Draw() {
    renderer->RenderScene(*engine, window->width(), window->height());
    pixels = ReadBackBuffer(window->width(), window->height());
  }
  // x, y in pixels from the top-left corner.
  Pixel At(int x, int y) const {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(window->width()) + static_cast<size_t>(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  Pixel Centre() const { return At(window->width() / 2, window->height() / 2); }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  std::vector<unsigned char> pixels;
};

constexpr glm::vec4 kBlueSky{0.0f, 0.0f, 1.0f, 1.0f};

TEST_F(GlRendererTest, ABoxInFrontCoversTheCentreAndTheSkyTheCorners) {
  Camera* cam = AddCamera("Cam", {0, 0, -5});
  cam->backgroundColor = kBlueSky;
  AddSun({0, 0, 0});  // shining along +z, straight at the box's face
  AddShape("Box", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1});
  Draw();
  const Pixel c = Centre();
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.b, 40);
  const Pixel corner = At(2, 2);
  EXPECT_EQ(corner.b, 255);
  EXPECT_EQ(corner.r, 0);
}

TEST_F(GlRendererTest, FromInsideAClosedBoxOnlyTheSkyShows) {
  // Outward faces seen from inside are back faces: a wrong winding would show the walls.
  Camera* cam = AddCamera("Cam", {0, 0, 0});
  cam->backgroundColor = kBlueSky;
  cam->nearClipPlane = 0.05f;
  AddSun();
  AddShape("Room", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1}, {4, 4, 4});
  Draw();
  EXPECT_EQ(Centre().b, 255);
  EXPECT_EQ(Centre().r, 0);
}

TEST_F(GlRendererTest, ASecondCameraDrawsIntoItsViewportOverTheFirst) {
  Camera* main = AddCamera("Cam", {0, 0, -5});
  main->backgroundColor = kBlueSky;
  Camera* mini = AddCamera("Minimap", {0, 50, 0}, {90, 0, 0});
  mini->backgroundColor = {0, 1, 0, 1};
  mini->depth = 1;
  mini->rect = {0.75f, 0.75f, 0.25f, 0.25f};  // top-right quarter (origin bottom-left)
  Draw();
  const Pixel top_right = At(window->width() - 4, 4);
  EXPECT_EQ(top_right.g, 255);
  EXPECT_EQ(top_right.b, 0);
  const Pixel bottom_left = At(4, window->height() - 4);
  EXPECT_EQ(bottom_left.b, 255);
}

TEST_F(GlRendererTest, FogPullsDistantSurfacesTowardsTheFogColour) {
  Camera* cam = AddCamera("Cam", {0, 0, 0});
  cam->farClipPlane = 500;
  AddSun({0, 0, 0});
  MeshRenderer* box = AddShape("Box", MeshShape::Box, {0, 0, 5}, {1, 0, 0, 1});
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0, 1, 0, 1};
  RenderSettings::fogDensity = 0.02f;
  Draw();
  const Pixel near = Centre();
  box->transform().setPosition({0, 0, 150});
  box->transform().setLocalScale({30, 30, 1});
  Draw();
  const Pixel far = Centre();
  EXPECT_GT(near.r, far.r);
  EXPECT_GT(far.g, near.g);
  EXPECT_GT(far.g, 200);  // exp(-0.02 * 150) leaves 5 % of the surface
}

TEST_F(GlRendererTest, LowQualityDrawsTheSceneBelowWindowResolution) {
  AddCamera("Cam", {0, 0, -5});
  AddSun({0, 0, 0});
  AddShape("Box", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1});
  QualitySettings::SetQualityLevel(0);
  Draw();
  EXPECT_LT(renderer->stats().renderScale, 1.0f);
  EXPECT_LT(renderer->stats().sceneWidth, window->width());
  EXPECT_GT(Centre().r, 100);  // still stretched over the whole window
  QualitySettings::SetQualityLevel(5);
  Draw();
  EXPECT_EQ(renderer->stats().sceneWidth, window->width());
}

TEST_F(GlRendererTest, OneDrawPerShapeAndPatternNotPerObject) {
  AddCamera("Cam", {0, 5, -30}, {10, 0, 0});
  AddSun();
  for (int i = 0; i < 40; ++i)
    AddShape("B" + std::to_string(i), MeshShape::Box, {i % 8 - 4.0f, 0, i / 8 * 2.0f}, {1, 1, 1, 1});
  for (int i = 0; i < 10; ++i)
    AddShape("S" + std::to_string(i), MeshShape::Sphere, {i - 5.0f, 3, 0}, {1, 1, 0, 1});
  Draw();
  EXPECT_EQ(renderer->stats().instances, 50);
  EXPECT_EQ(renderer->stats().drawCalls, 2);
}

TEST_F(GlRendererTest, MultisamplingBlendsTheEdgesOfAShapeIntoTheSky) {
  // A box turned 30 degrees: its slanted edges cross pixels, which anti-aliasing shows as part red,
  // part blue; without it every pixel is one or the other.
  Camera* cam = AddCamera("Cam", {0, 0, -5});
  cam->backgroundColor = kBlueSky;
  AddSun({0, 0, 0});
  AddShape("Box", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1})->transform().setEulerAngles({0, 0, 30});
  Draw();
  if (renderer->stats().msaaSamples < 2) GTEST_SKIP() << "the GL driver offers no multisampling";
  int mixed = 0;
  for (int y = 0; y < window->height(); ++y)
    for (int x = 0; x < window->width(); ++x) {
      const Pixel p = At(x, y);
      if (p.r > 40 && p.r < 200 && p.b > 40 && p.b < 215) ++mixed;
    }
  EXPECT_GT(mixed, 20);
  EXPECT_EQ(renderer->stats().sceneWidth, window->width());
}

// Layered surfaces (a marked road over its asphalt over the ground): the top one shows, whatever order
// they are drawn in, in its own colour, and its pattern's marks in theirs.
TEST_F(GlRendererTest, TheTopOfLayeredSurfacesShowsInItsOwnColours) {
  Camera* cam = AddCamera("Cam", {0, 3, -6}, {25, 0, 0});
  cam->backgroundColor = kBlueSky;
  AddSun({90, 0, 0});  // straight down
  AddShape("Ground", MeshShape::Plane, {0, -0.05f, 20}, {0, 1, 0, 1}, {20, 1, 20});
  AddShape("Asphalt", MeshShape::Plane, {0, 0, 20}, {0.8f, 0.8f, 0.8f, 1}, {2, 1, 20});
  MeshRenderer* marks = AddShape("Marks", MeshShape::Plane, {0, 0.01f, 20}, {0.6f, 0, 0, 1}, {1.5f, 1, 20});
  marks->pattern = MeshPattern::Stripes;
  marks->patternColor = {1, 1, 1, 1};
  marks->transform().setLocalEulerAngles({0, 90, 0});
  marks->transform().setLocalScale({20, 1, 1.5f});
  marks->textureScale = {5, 20};
  Draw();
  const Pixel c = At(window->width() / 2 + 20, window->height() - 20);  // off the centre dashes
  EXPECT_GT(c.r, 120);
  EXPECT_LT(c.g, 30);
  EXPECT_LT(c.b, 30);
  // The marks' edge line near the road's left edge: white.
  int white = 0;
  for (int y = 0; y < window->height(); ++y)
    for (int x = 0; x < window->width(); ++x) {
      const Pixel p = At(x, y);
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  EXPECT_GT(white, 0);
}

// A checker seen at a grazing angle: near the camera its squares show in their own two colours, far off,
// where a pixel spans several squares, it shows their mean instead of a shimmer of either.
TEST_F(GlRendererTest, ACheckerFadesToItsMeanColourWhereAPixelSpansSeveralSquares) {
  Camera* cam = AddCamera("Cam", {0, 1.5f, 5}, {8, 0, 0});
  cam->backgroundColor = kBlueSky;
  cam->farClipPlane = 1000;
  AddSun({90, 0, 0});
  MeshRenderer* ground = AddShape("Ground", MeshShape::Plane, {0, 0, 300}, {1, 0, 0, 1}, {60, 1, 60});
  ground->pattern = MeshPattern::Checker;
  ground->patternColor = {0, 1, 0, 1};
  ground->textureScale = {150, 150};  // 600 squares across, 1 unit each
  renderer->SetAntialiasing(AntialiasMode::None);
  Draw();
  const auto row = [&](int y, int* pure, int* mean) {
    *pure = *mean = 0;
    for (int x = 0; x < window->width(); ++x) {
      const Pixel p = At(x, y);
      if ((p.r > 200 && p.g < 40) || (p.g > 200 && p.r < 40)) ++*pure;
      if (p.r > 60 && p.g > 60 && std::abs(p.r - p.g) < 70) ++*mean;
    }
  };
  int pure = 0, mean = 0;
  row(window->height() - 2, &pure, &mean);  // the ground just ahead
  EXPECT_GT(pure, window->width() / 2);
  // Just under the horizon (down from the sky), the squares are far smaller than a pixel.
  int y = 0;
  while (y < window->height() && At(window->width() / 2, y).b > 200) ++y;
  row(y + 2, &pure, &mean);
  EXPECT_GT(mean, window->width() * 3 / 4);
}

// Pixels of the window that are part red, part blue: an anti-aliased edge between the box and the sky.
int MixedPixels(const std::vector<unsigned char>& rgba) {
  int mixed = 0;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4)
    if (rgba[i] > 40 && rgba[i] < 200 && rgba[i + 2] > 40 && rgba[i + 2] < 215) ++mixed;
  return mixed;
}

TEST_F(GlRendererTest, EachAntialiasingModeSmoothsTheEdgesAndNoneLeavesThemHard) {
  Camera* cam = AddCamera("Cam", {0, 0, -5});
  cam->backgroundColor = kBlueSky;
  AddSun({0, 0, 0});
  AddShape("Box", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1})->transform().setEulerAngles({0, 0, 30});
  struct Case {
    AntialiasMode mode;
    bool smooth;
  };
  const Case cases[] = {{AntialiasMode::None, false}, {AntialiasMode::Fxaa, true},
                        {AntialiasMode::Msaa2, true}, {AntialiasMode::Msaa4, true},
                        {AntialiasMode::None, false},  // back from multisampling: the targets follow
                        {AntialiasMode::Edges, true}, {AntialiasMode::None, false}};
  for (const Case& c : cases) {
    renderer->SetAntialiasing(c.mode);
    EXPECT_EQ(renderer->antialiasing(), c.mode);
    Draw();
    const AntialiasMode drawn = renderer->stats().antialias;
    // A driver without multisampling filters instead.
    if (AntialiasSamples(c.mode) > 1 && drawn == AntialiasMode::Fxaa) continue;
    EXPECT_EQ(drawn, c.mode) << AntialiasModeName(c.mode);
    EXPECT_EQ(renderer->stats().msaaSamples, AntialiasSamples(drawn)) << AntialiasModeName(c.mode);
    if (c.smooth)
      EXPECT_GT(MixedPixels(pixels), 20) << AntialiasModeName(c.mode);
    else
      EXPECT_EQ(MixedPixels(pixels), 0) << AntialiasModeName(c.mode);
    // The picture is still the scene: red box in the middle, sky in the corner.
    EXPECT_GT(Centre().r, 100) << AntialiasModeName(c.mode);
    EXPECT_GT(At(2, 2).b, 150) << AntialiasModeName(c.mode);
  }
}

// The outline strip takes the colour of the face the viewer sees, never of the one turned away behind
// the edge: seen from above with the sun straight at the front, the top face is dark (ambient only) and
// the back face, turned away, would be bright. Above the top's far edge the pixels fade from the top's
// colour into the sky.
TEST_F(GlRendererTest, TheOutlineFadesTheFaceTheViewerSeesIntoWhatLiesBehind) {
  Camera* cam = AddCamera("Cam", {0, 2.5f, -5}, {25, 0, 0});
  cam->backgroundColor = kBlueSky;
  AddSun({0, 0, 0});
  AddShape("Box", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1})->transform().setEulerAngles({0, 0, 8});
  renderer->SetAntialiasing(AntialiasMode::Edges);
  Draw();
  ASSERT_EQ(renderer->stats().antialias, AntialiasMode::Edges);
  const int x = window->width() / 2;
  // Up the middle column from the box's centre: the front, then the top, then the sky.
  int y = window->height() / 2;
  while (y > 0 && At(x, y).b < 8) --y;
  ASSERT_GT(y, 0);
  const Pixel top = At(x, y + 2);
  EXPECT_GT(top.r, 30);
  int mixed = 0, brighter = 0;
  for (int dx = -40; dx <= 40; ++dx) {
    int yy = y + 4;
    while (yy > 0 && At(x + dx, yy).b < 8) --yy;
    const Pixel p = At(x + dx, yy);
    if (p.b < 250 && p.r > 4) ++mixed;
    if (p.r > top.r + 4) ++brighter;
  }
  EXPECT_GT(mixed, 20);
  EXPECT_EQ(brighter, 0);
}

// Each blur program reads its own number of taps: a smear across the box's edge averages that many reads,
// so it shows more distinct shades between the red and the sky the more taps it takes; where the level
// draws no blur the edge stays hard.
TEST_F(GlRendererTest, TheRadialBlurSmearsEdgesWithTheTapsTheLevelAllows) {
  Camera* cam = AddCamera("Cam", {0, 0, -5});
  cam->backgroundColor = kBlueSky;
  AddSun({0, 0, 0});
  AddShape("Box", MeshShape::Box, {1.5f, 0, 0}, {1, 0, 0, 1}, {2, 6, 1});
  RadialBlur* blur = cam->gameObject().AddComponent<RadialBlur>();
  blur->intensity = 0.2f;
  int previous = -1;
  for (const int taps : {0, 2, 4, 8, 16}) {
    QualitySettings::SetQualityLevel(taps == 0 ? 2 : 5);
    renderer->SetAntialiasing(AntialiasMode::None);
    blur->samples = taps == 0 ? 8 : taps;
    Draw();
    std::set<int> shades;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      if (pixels[i] > 4 && pixels[i] < 250 && pixels[i + 2] > 4) shades.insert(pixels[i]);
    const int count = static_cast<int>(shades.size());
    if (taps == 0) {
      EXPECT_EQ(count, 0);
    } else {
      EXPECT_GT(count, previous) << taps << " taps";
    }
    previous = count;
  }
}

TEST_F(GlRendererTest, AChosenAntialiasingHoldsUntilTheQualityLevelChanges) {
  AddCamera("Cam", {0, 0, -5});
  AddShape("Box", MeshShape::Box, {0, 0, 0}, {1, 0, 0, 1});
  QualitySettings::SetQualityLevel(2);
  EXPECT_EQ(renderer->antialiasing(), RenderQualityForLevel(2).antialias);
  renderer->SetAntialiasing(AntialiasMode::None);
  Draw();
  EXPECT_EQ(renderer->antialiasing(), AntialiasMode::None);
  EXPECT_EQ(renderer->stats().antialias, AntialiasMode::None);
  Draw();
  EXPECT_EQ(renderer->stats().antialias, AntialiasMode::None);
  QualitySettings::SetQualityLevel(3);
  EXPECT_EQ(renderer->antialiasing(), RenderQualityForLevel(3).antialias);
  Draw();
  EXPECT_NE(renderer->stats().antialias, AntialiasMode::None);
  // Back to the level it was chosen under: the level's own mode, the choice is spent.
  QualitySettings::SetQualityLevel(2);
  EXPECT_EQ(renderer->antialiasing(), RenderQualityForLevel(2).antialias);
}

}  // namespace
}  // namespace rk::testing
