// The train across the road after the rickshaw ran into it: the camera that follows the rickshaw ends up
// at or inside the train as the train goes on past, and the wagons must not fill the picture meanwhile.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "endless/endless_manager.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/near_camera_hide.h"
#include "support/game_harness.h"

namespace rk {
namespace {

TEST(TrainNearCameraTest, WagonsAreHiddenExactlyWhileTheCameraIsNearTheTrain) {
  log::set_quiet(true);
  AutopilotSettings settings;
  settings.revivesPerRun = -1;
  Autopilot pilot(settings);
  support::GameHarness game(support::HeadlessOptions("", "3"), {&pilot});
  ASSERT_TRUE(game.started());
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  for (int i = 0; i < 1200 && !gm->stargame; ++i) game.Frames(1);
  ASSERT_TRUE(gm->stargame);
  gm->TrainEnabler();
  GameObject* train = gm->Train.get();
  ASSERT_NE(train, nullptr);
  NearCameraHide* hide = train->GetComponentInChildren<NearCameraHide>();
  ASSERT_NE(hide, nullptr);
  EXPECT_FLOAT_EQ(hide->nearDistance, 4.0f);
  ASSERT_EQ(hide->parts.size(), 3u);

  int near_frames = 0, far_frames = 0;
  for (int i = 0; i < 20 * 60 && train->activeInHierarchy(); ++i) {
    game.Frames(1);
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    const bool near = hide->DistanceTo(cam->transform().position()) < hide->nearDistance;
    (near ? near_frames : far_frames)++;
    for (const Ref<MeshRenderer>& part : hide->parts) {
      ASSERT_NE(part.get(), nullptr);
      ASSERT_EQ(part->visible, !near)
          << "frame " << i << ", camera " << hide->DistanceTo(cam->transform().position()) << " m away";
    }
  }
  EXPECT_GT(near_frames, 0) << "the train should pass the camera";
  EXPECT_GT(far_frames, 0);
}

// The distance is measured to the box in its own frame: 40 m long across the road, 3.4 m wide along it.
TEST(TrainNearCameraTest, DistanceIsToTheBoxInItsOwnFrame) {
  log::set_quiet(true);
  support::GameHarness game(support::HeadlessOptions("", "3"));
  ASSERT_TRUE(game.started());
  GameObject* train = Endlessgameplaymanger::instance->Train.get();
  ASSERT_NE(train, nullptr);
  const NearCameraHide* hide = train->GetComponentInChildren<NearCameraHide>(/*include_inactive=*/true);
  ASSERT_NE(hide, nullptr);
  const glm::vec3 at = hide->transform().position();
  struct Case {
    glm::vec3 offset;
    float metres;
  };
  // The box: 3.4 wide along x, 3.6 high from the ground, 40 long across the road (z).
  const Case cases[] = {
      {{0, 1, 0}, 0.0f},    {{0, 1, 19}, 0.0f},    {{0, 1, 22}, 2.0f},
      {{4.7f, 1, 0}, 3.0f}, {{-6.7f, 1, 5}, 5.0f}, {{0, 5.6f, 0}, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset.x + c.offset.z);
    EXPECT_NEAR(hide->DistanceTo(at + c.offset), c.metres, 1e-3f);
  }
}

}  // namespace
}  // namespace rk
