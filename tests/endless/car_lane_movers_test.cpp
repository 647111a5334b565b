// The stand-alone movers of scene 3: RikshawControl, player, StearLimter, PlayerControl, Rikshawanim.
#include <gtest/gtest.h>

#include <memory>

#include "endless/lane_movers.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/fx/particle_effect.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/collision.h"
#include "platform/store/progress_store.h"
#include "platform/ui/button.h"
#include "support/fresh_app_run.h"

namespace rk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// InputSystem is the one system added to the engine, so there is no physics or UI here:
// collisions, button presses and pointer events on a component are made by calling its methods
// directly, while the screen pointer is scripted through input.
class LaneMoversTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    Screen::width = 1280;
    engine = std::make_unique<Engine>();
    engine->AddSystem(&input);
  }
  // The engine holds a pointer to input, so it is dropped here while input still exists.
  void TearDown() override { engine.reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kFrame);
  }
  float X(GameObject* o) const { return o->transform().position().x; }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  ProgressStore* store = &fresh.store();
  InputSystem input;
  std::unique_ptr<Engine> engine;
};

// Sixty frames carry the object 5 units along z without any input. Holding the left half shifts x
// by moveplayer each frame: 0, -0.1, -0.2, -0.3. At -0.2 the range of 0.25 is not yet reached, so
// one more whole step is taken and x ends past the limit instead of being clamped to it.
TEST_F(LaneMoversTest, RikshawControlDrivesForwardAndSteersPerFrame) {
  GameObject* o = engine->CreateObject("rikshaw");
  auto* rc = o->AddComponent<RikshawControl>();
  rc->moveplayer = 0.1f;
  rc->LetfmoveRange = 0.25f;
  Frames(60);
  EXPECT_NEAR(o->transform().position().z, 5.0f, 1e-3f);

  input.PointerDown(100.0f, 360.0f);  // left half
  Frames(5);
  EXPECT_NEAR(X(o), -0.3f, 1e-4f);  // stops once x is at or beyond -0.25
  input.PointerUp();
  Frames(1);

  // LeftMove(true) moves towards +x despite its name and acts on each frame until LeftMove(false):
  // two frames take x from -0.3 to -0.1.
  rc->LeftMove(true);  // the "right" button
  Frames(2);
  EXPECT_NEAR(X(o), -0.1f, 1e-4f);
  rc->LeftMove(false);
  // With touchControls at 1 the screen halves no longer steer, so holding the right half for three
  // frames leaves x alone.
  store->SetInt("touchControls", 1);
  input.PointerDown(1000.0f, 360.0f);
  Frames(3);
  EXPECT_NEAR(X(o), -0.1f, 1e-4f);
}

// A hop is 2.75 in x, with _MoveLeft going towards +x and _MoveRight towards -x. From 3 the first
// hop lands on 5.75 and the second is refused, leaving x as it was; from -5 the same happens at
// -7.75. Hops act at once, without a frame, while the drive along z needs frames: 5 units in 30.
TEST_F(LaneMoversTest, PlayerHopsSidewaysWithinItsBounds) {
  GameObject* o = engine->CreateObject("player");
  auto* p = o->AddComponent<player>();
  o->transform().setPosition({3.0f, 0.0f, 0.0f});
  p->_MoveLeft();
  EXPECT_FLOAT_EQ(X(o), 5.75f);
  p->_MoveLeft();
  EXPECT_FLOAT_EQ(X(o), 5.75f);
  o->transform().setPosition({-5.0f, 0.0f, 0.0f});
  p->_MoveRight();
  EXPECT_FLOAT_EQ(X(o), -7.75f);
  p->_MoveRight();
  EXPECT_FLOAT_EQ(X(o), -7.75f);
  Frames(30);
  EXPECT_NEAR(o->transform().position().z, 5.0f, 1e-3f);
}

// At z = -5.36 both buttons still work; -5.4 turns the left one off and 5.4 the right one. One
// limiter goes through the cases in order, so the last case also shows the left button being
// switched back on.
TEST_F(LaneMoversTest, StearLimterGatesTheButtonsByZ) {
  GameObject* o = engine->CreateObject("limiter");
  auto* lim = o->AddComponent<StearLimter>();
  auto* left = engine->CreateObject("left")->AddComponent<Button>();
  auto* right = engine->CreateObject("right")->AddComponent<Button>();
  lim->leftbutton = left;
  lim->rightbutton = right;
  struct Case {
    float z;
    bool left, right;
  };
  for (const Case c : {Case{0.0f, true, true}, Case{-5.36f, true, true}, Case{-5.4f, false, true},
                       Case{5.4f, true, false}}) {
    o->transform().setPosition({0.0f, 0.0f, c.z});
    Frames(1);
    EXPECT_EQ(left->interactable, c.left) << c.z;
    EXPECT_EQ(right->interactable, c.right) << c.z;
  }
}

TEST_F(LaneMoversTest, PlayerControlStepsBetweenRoadLinesAndTellsShortFromLongPresses) {
  PlayerControl* pc = nullptr;
  GameObject* body = nullptr;
  GameObject* lines[5] = {};
  {
    // The lines and the body are wired up inside the scope because the component has already
    // chosen its starting line when the scope closes: the first checks run before any frame.
    Engine::BuildScope scope(*engine);
    body = engine->CreateObject("body");
    body->transform().setPosition({1.0f, 0.0f, 0.0f});
    GameObject* o = engine->CreateObject("control");
    pc = o->AddComponent<PlayerControl>();
    for (int i = 0; i < 5; ++i) {
      lines[i] = engine->CreateObject("line");
      lines[i]->transform().setPosition({-4.0f + 2.0f * i, 0.0f, 0.0f});
      pc->RoadLines.push_back(lines[i]);
    }
    pc->PlayerBody = body;
  }
  // The starting line is index 2, at x = 0, and the body stands at the line's x minus 1. Three
  // steps right give 3, 4 and again 4, so the body ends at 4 - 1 = 3.
  EXPECT_EQ(pc->num, 2);
  EXPECT_FLOAT_EQ(X(body), -1.0f);
  pc->MoveLeftRight(false);
  pc->MoveLeftRight(false);
  pc->MoveLeftRight(false);
  EXPECT_EQ(pc->num, 4);
  EXPECT_FLOAT_EQ(X(body), 3.0f);

  // Two frames are about 0.033 s, well under the 0.1 s that separates a short press from a long
  // one.
  pc->num = 2;
  pc->OnPointerDown();
  Frames(2);
  pc->OnPointerExit();
  Frames(1);
  EXPECT_EQ(pc->num, 1);  // a short press steps left
  EXPECT_FALSE(pc->isPressing);
  EXPECT_FLOAT_EQ(pc->pressTime, 0.0f);

  body->transform().setPosition({-6.0f, 0.0f, 0.0f});
  pc->OnPointerDown();
  Frames(10);  // longer than 0.1 s: slides to line 0 when it lies ahead in +x
  EXPECT_FLOAT_EQ(X(body), -4.0f);
  // Ending a long press takes no step, so num keeps the 1 left by the short press.
  pc->OnPointerExit();
  Frames(1);
  EXPECT_EQ(pc->num, 1);
}

TEST_F(LaneMoversTest, RikshawanimReturnsToItsStartWhenDisabled) {
  GameObject* start = engine->CreateObject("start");
  start->transform().setPosition({1.0f, 2.0f, 3.0f});
  GameObject* o = engine->CreateObject("rikshaw");
  o->tag = "Player";
  auto* anim = o->AddComponent<Rikshawanim>();
  anim->startpos = start;
  auto* particle = o->AddComponent<ParticleEffect>();
  // The effect has to be silent beforehand, or the last check would say nothing about the
  // collision.
  particle->playOnAwake = false;
  particle->Stop();
  anim->Particle = particle;
  o->transform().setPosition({9.0f, 9.0f, 9.0f});
  // The return to startpos happens within SetActive(false) itself; no frame runs before the check.
  o->SetActive(false);
  EXPECT_EQ(o->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f));
  o->SetActive(true);

  GameObject* seat = engine->CreateObject("seat");
  seat->tag = "Sit";
  Collision col;
  col.gameObject = seat;
  anim->OnCollisionEnter(col);
  EXPECT_TRUE(particle->isPlaying());
}

}  // namespace
}  // namespace rk
