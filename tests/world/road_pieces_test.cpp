// The streamed road's pieces: two copies of the template laid end to end by RoodPooling, and the moving
// root moved back by whole units.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/registry.h"
#include "world/rood_pooling.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

constexpr float kLength = 100.0f;

class RoadPiecesTest : public WorldTest {
 protected:
  // A root moving like the road, `pos` under it at x = 20, and a RoodPooling over pieces of kLength whose
  // next_path point is at their far end, turned 10 degrees (so the rotation is seen to carry over).
  void Build(float rebase = 1000.0f) {
    Engine::BuildScope scope(*engine);
    root = engine->CreateObject("Road");
    mover = root->AddComponent<MoveObject>();
    mover->car = false;
    mover->Road = true;
    GameObject* pos = engine->CreateObject("pos", &root->transform());
    pos->transform().setLocalPosition({20.0f, 0.0f, 0.0f});
    roads = engine->CreateObject("RoodPooling")->AddComponent<RoodPooling>();
    roads->pos = pos;
    roads->rebaseDistance = rebase;
    roads->Roadtemplate = {"road piece", [](GameObject& piece) {
                             GameObject* next = piece.engine().CreateObject("next_path", &piece.transform());
                             next->transform().setLocalPosition({-kLength, 0.0f, 0.0f});
                             next->transform().setLocalEulerAngles({0.0f, 10.0f, 0.0f});
                             piece.AddComponent<path_events>()->next_path = next;
                           }};
  }
  GameObject* Piece(int i) const { return roads->path[static_cast<size_t>(i)].get(); }
  glm::vec3 NextPoint(int i) const {
    return Piece(i)->GetComponent<path_events>()->next_path->transform().position();
  }

  GameObject* root = nullptr;
  MoveObject* mover = nullptr;
  RoodPooling* roads = nullptr;
};

TEST_F(RoadPiecesTest, TwoInactiveCopiesLieAtPosUnderItsParentAndTheFirstIsShownBeforeTheFirstFrame) {
  Build();
  EXPECT_EQ(RoodPooling::instance, roads);
  ASSERT_EQ(roads->path.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Piece(i)->name, "road piece(Clone)");
    EXPECT_EQ(Piece(i)->transform().parent(), &root->transform());
    EXPECT_EQ(Piece(i)->transform().position(), glm::vec3(20.0f, 0.0f, 0.0f));
  }
  EXPECT_EQ(roads->env.get(), Piece(1)) << "the piece created last";
  Frames(1);
  EXPECT_TRUE(Piece(0)->activeSelf());
  EXPECT_FALSE(Piece(1)->activeSelf());
  EXPECT_EQ(roads->current_path, 0);
  EXPECT_EQ(roads->next, 1);
}

TEST_F(RoadPiecesTest, EachCallLaysTheNextPieceAtTheCurrentOnesNextPathAndTheTwoAlternate) {
  Build();
  Frames(1);
  struct Step {
    int laid, current_after, next_after;
  };
  const Step steps[] = {{1, 1, 0}, {0, 0, 1}, {1, 1, 0}};
  for (const Step& s : steps) {
    const int from = roads->current_path;
    const glm::vec3 point = NextPoint(from);
    const glm::quat turn = Piece(from)->GetComponent<path_events>()->next_path->transform().rotation();
    roads->RoadAnimater();
    EXPECT_TRUE(Piece(s.laid)->activeSelf());
    EXPECT_LT(glm::length(Piece(s.laid)->transform().position() - point), 1e-4f);
    EXPECT_GT(std::fabs(glm::dot(Piece(s.laid)->transform().rotation(), turn)), 1.0f - 1e-6f);
    EXPECT_EQ(roads->current_path, s.current_after);
    EXPECT_EQ(roads->next, s.next_after);
  }
  // "RoadDisabler" changes nothing.
  roads->RoadDisabler();
  EXPECT_EQ(roads->current_path, 1);
  EXPECT_TRUE(Piece(0)->activeSelf() && Piece(1)->activeSelf());
  // Reachable by name, as the scene's wiring reaches it.
  const TypeInfo* t = Registry::Find("RoodPooling");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(Registry::Call(roads, *t, "RoadAnimater", {}).ok);
  EXPECT_EQ(roads->current_path, 0);
}

TEST_F(RoadPiecesTest, TheRootIsMovedBackByWholeUnitsAndEveryWorldPositionStays) {
  Build(/*rebase=*/500.0f);
  Frames(1);
  roads->RoadAnimater();  // both pieces out
  ScrollTexture::scrollSpeed = 7.0f;
  // Half a minute of road: the root passes 500 twice; before and after each rebase the pieces stand
  // where the road's motion puts them.
  const float step = MoveObject::kRoadFactor * 7.0f * kDt;
  float x0 = Piece(0)->transform().position().x, x1 = Piece(1)->transform().position().x;
  for (int f = 0; f < 1500; ++f) {
    Frames(1);
    ASSERT_LT(std::fabs(root->transform().position().x), 500.0f + step) << "frame " << f;
    const float n0 = Piece(0)->transform().position().x, n1 = Piece(1)->transform().position().x;
    ASSERT_NEAR(n0 - x0, step, 1e-3f) << "frame " << f;
    ASSERT_NEAR(n1 - x1, step, 1e-3f) << "frame " << f;
    x0 = n0, x1 = n1;
  }
  EXPECT_GE(roads->rebasedBy(), 1000.0);
  EXPECT_EQ(roads->rebasedBy(), std::trunc(roads->rebasedBy())) << "whole units";
}

}  // namespace
}  // namespace rk::testing
