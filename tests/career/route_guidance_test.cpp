// The guidance line, its builder, checkpoint markers and the light zones' blend.
#include "career/route_guidance.h"

#include <gtest/gtest.h>

#include <memory>

#include "career/light_zones.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"

namespace rk::testing {
namespace {

// Builds a straight route of five points and checks the guidance drawn along it, together with the
// checkpoint marker and the fog blend. A line maker turns the route's children into line vertices;
// the navigation then shortens that same line frame by frame as the player moves. SetUp opens a
// memory store and publishes it through a static pointer, which TearDown clears after the engine
// has gone.
class GuidanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    Time::Reset();
    store = OpenMemoryStore();
    ProgressPrefs::store = store.get();
    engine = std::make_unique<Engine>();
    level = engine->CreateObject("Route");
    for (int i = 0; i < 5; ++i) {
      GameObject* p = engine->CreateObject("Point" + std::to_string(i), &level->transform());
      // The points stand at z = 0, 20, 40, 60 and 80.
      p->transform().setPosition({0, 0, 20.0f * static_cast<float>(i)});
    }
    player = engine->CreateObject("Rickshaw");
  }
  void TearDown() override {
    // The engine goes first, while the store pointer is still valid for anything its objects do on
    // the way out.
    engine.reset();
    ProgressPrefs::store = nullptr;
  }
  void Frame() { engine->Frame(1.0 / 60.0); }

  std::unique_ptr<ProgressStore> store;
  std::unique_ptr<Engine> engine;
  GameObject* level = nullptr;
  GameObject* player = nullptr;
};

TEST_F(GuidanceTest, TheLineShortensAsPointsArePassedAndStartsAtTheRickshaw) {
  GameObject* guide = engine->CreateObject("Guide");
  auto* line = guide->AddComponent<LineRenderer>();
  auto* maker = guide->AddComponent<minmapLineMaker>();
  maker->line = line;
  maker->Level = level;
  maker->GetAllPoints();
  maker->MakeLine();
  ASSERT_EQ(line->positionCount, 5);
  // With the far end at vertex 0, passed points can be removed by lowering the vertex count, which
  // cuts the line at the rickshaw's end.
  EXPECT_EQ(line->GetPosition(0).z, 80.0f) << "reversed: the last point first";
  EXPECT_EQ(line->GetPosition(4).z, 0.0f);

  auto* nav = guide->AddComponent<MinimapNavigation>();
  nav->line = line;
  nav->PointParrent = level;
  nav->Player = player;
  // From z = 5 the points at 0, 20 and 40 are all within 50 m, yet the count falls 5, 4, 3 over
  // two frames and not at once.
  nav->offsetDistance = 50.0f;  // more than one gap: still one point a frame
  nav->GetAllPoints();
  player->transform().setPosition({1, 0, 5});
  Frame();
  EXPECT_EQ(nav->totalPositionCount, 4);
  EXPECT_EQ(line->positionCount, 4);
  EXPECT_EQ(nav->currentPoint, 1);
  Frame();
  EXPECT_EQ(nav->currentPoint, 2);
  EXPECT_EQ(line->positionCount, 3);
  // With three vertices left, at z = 80, 60 and 40, the nearest is over 5 m from the rickshaw. At
  // a distance of 1 m no further point is passed, so the last vertex stays index 2 and follows the
  // player.
  nav->offsetDistance = 1.0f;
  player->transform().setPosition({2, 0, 45});
  Frame();
  EXPECT_EQ(line->GetPosition(2), glm::vec3(2, 0, 45)) << "the last vertex rides with the rickshaw";
  // The route's own point is moved along with the vertex, so the level's children don't keep their
  // first positions.
  EXPECT_EQ(level->transform().GetChild(2)->position(), glm::vec3(2, 0, 45));
  maker->Clear();
  EXPECT_EQ(line->positionCount, 0);
  EXPECT_TRUE(maker->Points.empty());
}

TEST_F(GuidanceTest, ReversingTheLevelsChildrenReversesTheirOrder) {
  auto* maker = engine->CreateObject("Maker")->AddComponent<minmapLineMaker>();
  maker->Level = level;
  maker->ReverseOrderOfChildern();
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(level->transform().GetChild(i)->gameObject().name, "Point" + std::to_string(4 - i));
}

TEST_F(GuidanceTest, ACheckpointMarkerShowsTheFinishInARaceAndStaysOn) {
  for (int multiplayer : {1, 0}) {
    store->SetInt("Multiplayer", multiplayer);
    GameObject* marker = engine->CreateObject("Marker");
    // Kept inactive until the image is assigned, so the marker has it when it is switched on.
    marker->SetActive(false);
    auto* image = marker->AddComponent<Image>();
    auto* cp = marker->AddComponent<checkpointenabler>();
    cp->cp = image;
    marker->SetActive(true);
    EXPECT_EQ(image->sprite, multiplayer == 1 ? cp->Finl : cp->Cp);
    // Outside a race the marker switches itself off again.
    EXPECT_EQ(marker->activeSelf(), multiplayer == 1);
  }
}

TEST_F(GuidanceTest, TheFogClosesLerpspeedTimesTheFrameOfTheGap) {
  // Fog colour is static and would otherwise keep what an earlier test left. Black to white makes
  // the gap exactly 1.
  RenderSettings::fogColor = {0, 0, 0, 1};
  auto* handler = engine->CreateObject("Lights")->AddComponent<LightHandler>();
  auto* zone = engine->CreateObject("Zone")->AddComponent<LightSetter>();
  zone->color = {1, 1, 1, 1};
  // The zone is given no handler; the colour reaches the one above through LightHandler::instance.
  zone->SetNewColor();
  Frame();
  // 0.1 x 1/60 of the gap: about 0.17 % a frame.
  EXPECT_NEAR(RenderSettings::fogColor.r, 0.1f / 60.0f, 1e-5);
  EXPECT_EQ(LightHandler::instance, handler);
}

}  // namespace
}  // namespace rk::testing
