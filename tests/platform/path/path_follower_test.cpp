/*
 * Checks that a follower walks a SplinePath at its speed in units per second, stops or starts a
 * new lap at the end, and reports the end through onEnd and an optional message. The tests place a
 * follower on a path, run frames, and compare distance, position and end reports with values
 * worked out from length and speed. Pausing, disabling, a zero time scale and a zero speed each
 * hold it in place without finishing it.
 */
#include "platform/path/path_follower.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "platform/core/core_fixture.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/path/spline_path.h"

namespace rk::testing {
namespace {

class Rider : public Component {
 public:
  int arrivals = 0;
  void Arrived() { ++arrivals; }
};
// Registers the method under the name that endMessage uses below.
RK_REGISTER(Rider) { r.op("Arrived", &Rider::Arrived); }

class PathFollowerTest : public CoreTest {
 protected:
  SplinePath* MakePath(std::vector<glm::vec3> points) {
    SplinePath* p = engine->CreateObject("Pickpath")->AddComponent<SplinePath>();
    p->SetPoints(points);
    return p;
  }
  PathFollower* MakeFollower(SplinePath* path, float speed) {
    PathFollower* f = engine->CreateObject("passenger")->AddComponent<PathFollower>();
    f->SetPath(path);
    f->speed = speed;
    return f;
  }
};

struct EndCase {
  const char* name;
  std::vector<glm::vec3> points;
  float speed;
};

TEST_F(PathFollowerTest, ReachesTheEndAtTheTimeItsSpeedImplies) {
  const std::vector<EndCase> cases = {
      {"straight walk", {{0, 0, 0}, {0, 0, 6}}, 1.5f},
      {"curved walk", {{0, 0, 0}, {2, 0, 3}, {6, 0, 4}, {8, 0, 9}}, 2.0f},
      {"fast run", {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, 7.0f},
  };
  const double dt = 1.0 / 60.0;
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    SplinePath* path = MakePath(c.points);
    PathFollower* f = MakeFollower(path, c.speed);
    int ends = 0;
    f->onEnd.AddListener([&] { ++ends; });
    // For the straight walk this is 6 / 1.5 = 4 s, or 240 frames of 1/60 s.
    const double expected = path->length() / c.speed;
    double t = 0.0;
    // The extra two seconds bound the loop, so a follower that never finishes fails the test and
    // does not hang it.
    while (!f->finished() && t < expected + 2.0) {
      Frames(1, dt);
      t += dt;
    }
    EXPECT_TRUE(f->finished());
    EXPECT_NEAR(t, expected, dt + 1e-6) << "within one frame of length / speed";
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(glm::length(f->transform().position() - c.points.back()), 0.0f, 1e-3f);
    Run(0.5);
    EXPECT_EQ(ends, 1) << "reported once";
    // Clears the case away before the next one. The listener refers to the local ends, so the
    // follower must be gone before that variable is.
    engine->DestroyImmediate(&f->gameObject());
    engine->DestroyImmediate(&path->gameObject());
  }
}

TEST_F(PathFollowerTest, PauseResumeRestartAndEnable) {
  SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 10}});
  PathFollower* f = MakeFollower(path, 2.0f);
  Run(1.0);
  EXPECT_NEAR(f->distance(), 2.0f, 0.05f);
  f->Pause();
  Run(1.0);
  EXPECT_NEAR(f->distance(), 2.0f, 0.05f);
  f->Resume();
  // Resume has already lifted the pause, so from here only the disabled state can hold the
  // follower back.
  f->setEnabled(false);
  Run(1.0);
  EXPECT_NEAR(f->distance(), 2.0f, 0.05f) << "a disabled follower stands";
  f->setEnabled(true);
  Run(1.0);
  // Of the four seconds run so far only the first and the last counted: 2 s at speed 2 gives 4.
  EXPECT_NEAR(f->distance(), 4.0f, 0.05f);
  f->Restart();
  EXPECT_EQ(f->distance(), 0.0f);
  // No frame runs between Restart and this check, so Restart itself must move the object.
  EXPECT_NEAR(glm::length(f->transform().position()), 0.0f, 1e-5f) << "back at the start at once";
  Time::timeScale = 0.0f;
  Run(1.0);
  EXPECT_EQ(f->distance(), 0.0f) << "walks in game time";
}

TEST_F(PathFollowerTest, LoopingReportsEveryLapAndOrientsAlongThePath) {
  SplinePath* path = MakePath({{0, 0, 0}, {4, 0, 0}});
  PathFollower* f = MakeFollower(path, 4.0f);
  f->loop = true;
  f->orientToPath = true;
  int laps = 0;
  f->onEnd.AddListener([&] { ++laps; });
  // A lap of 4 units at speed 4 takes 1 s, so 2.6 s contain two ends and part of a third lap.
  Run(2.6);
  EXPECT_EQ(laps, 2);
  EXPECT_FALSE(f->finished());
  EXPECT_NEAR(glm::dot(f->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-3f);
}

TEST_F(PathFollowerTest, EndMessageAndSafeEdges) {
  SplinePath* path = MakePath({{0, 0, 0}, {0, 0, 1}});
  PathFollower* f = MakeFollower(path, 2.0f);
  Rider* rider = f->gameObject().AddComponent<Rider>();
  f->endMessage = "Arrived";
  Run(1.0);
  EXPECT_EQ(rider->arrivals, 1);

  PathFollower* still = MakeFollower(MakePath({{0, 0, 0}, {0, 0, 1}}), 0.0f);
  Run(1.0);
  EXPECT_FALSE(still->finished()) << "speed 0 stands still, never at the end";

  SplinePath* doomed = MakePath({{0, 0, 0}, {0, 0, 50}});
  PathFollower* orphan = MakeFollower(doomed, 1.0f);
  Run(0.5);
  // The path goes away while it is being followed. The follower's reference must then read as
  // empty, and losing the path must not count as reaching its end.
  engine->Destroy(&doomed->gameObject());
  Run(0.5);
  EXPECT_FALSE(orphan->path);
  EXPECT_FALSE(orphan->finished());

  PathFollower* swap = MakeFollower(MakePath({{0, 0, 0}, {0, 0, 1}}), 4.0f);
  Run(0.5);
  EXPECT_TRUE(swap->finished());
  // The old path of 1 unit was finished after 0.25 s. SetPath has to clear that state and place
  // the object at the new start without waiting for a frame.
  swap->SetPath(MakePath({{5, 0, 0}, {5, 0, 8}}));
  EXPECT_FALSE(swap->finished()) << "a new path is walked from its start";
  EXPECT_NEAR(glm::length(swap->transform().position() - glm::vec3(5, 0, 0)), 0.0f, 1e-4f);
  EXPECT_TRUE(Registry::Call(*swap, "Pause").ok);
  EXPECT_TRUE(swap->isPaused());
}

}  // namespace
}  // namespace rk::testing
