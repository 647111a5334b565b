// Run manager at scene start: stored defaults, the camera position alternation, the statics reset, the
// countdown texts and the game UI at 4 s, the quality level, and the race's automatic start.
#include <glm/gtc/quaternion.hpp>

#include "manager_test_fixture.h"

namespace rk::testing {

RK_REGISTER(FakeOpponent) {
  r.field("Ismove", &FakeOpponent::Ismove);
  r.field("STARTRACE", &FakeOpponent::STARTRACE);
}

namespace {

using ManagerStartTest = ManagerTest;

TEST_F(ManagerStartTest, FirstStartStoresItsDefaults) {
  Build();
  // The fallback of -1 separates a value that was really stored from a missing key, which matters
  // most for the letter count of 0.
  EXPECT_EQ(store->GetInt("EndlessPlayedOnce", -1), 1);
  EXPECT_EQ(store->GetInt("letter", -1), 0);
  EXPECT_TRUE(store->HasKey("Campos"));
  EXPECT_EQ(Endlessgameplaymanger::instance, gm);
  EXPECT_FALSE(gm->stargame);
}

TEST_F(ManagerStartTest, CameraPositionAlternatesFromOneSceneStartToTheNext) {
  struct Expect {
    float height, dis, pitch;
    int storedAfter;
  };
  // Position 0 is the high, far camera and position 1 the low, near one. Each start uses the
  // stored position and stores the other, so the third start matches the first.
  const Expect starts[] = {{5.0f, 9.0f, 25.0f, 1}, {4.0f, 7.8f, 15.5f, 0}, {5.0f, 9.0f, 25.0f, 1}};
  for (const Expect& e : starts) {
    Build();
    EXPECT_FLOAT_EQ(gm->camtargetheight, e.height);
    EXPECT_FLOAT_EQ(gm->targetdis, e.dis);
    const glm::quat want = EulerDegrees({e.pitch, -90.0f, 0.0f});
    // The absolute value accepts either sign of the quaternion, since both mean the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(gm->target, want)), 1.0f, 1e-5f);
    EXPECT_EQ(store->GetInt("Campos"), e.storedAfter);
  }
}

TEST_F(ManagerStartTest, ChangeCamSwitchesOnceAndStoresNothing) {
  Build();  // uses position 0 (height 5), stores 1
  gm->ChangeCam();
  EXPECT_FLOAT_EQ(gm->camtargetheight, 4.0f);
  EXPECT_FLOAT_EQ(gm->targetdis, 7.8f);
  EXPECT_EQ(store->GetInt("Campos"), 1);
  // A second call does not switch back. As the stored position is untouched, the next scene start
  // is not affected by either call.
  gm->ChangeCam();
  EXPECT_FLOAT_EQ(gm->camtargetheight, 4.0f);
  EXPECT_EQ(store->GetInt("Campos"), 1);
}

TEST_F(ManagerStartTest, UnknownCameraPositionChangesNothing) {
  // 7 is neither position, so height and distance keep their defaults of 5 and 9 and the stored
  // value is not corrected.
  store->SetInt("Campos", 7);
  Build();
  EXPECT_FLOAT_EQ(gm->camtargetheight, 5.0f);
  EXPECT_FLOAT_EQ(gm->targetdis, 9.0f);
  EXPECT_EQ(store->GetInt("Campos"), 7);
}

TEST_F(ManagerStartTest, RunCountersAreResetAtSceneStartButTheEndedRunCountIsNot) {
  // Each static gets a value other than its starting one, so a reset that is left out shows up
  // below.
  Endlessgameplaymanger::distance = 3.0f;
  Endlessgameplaymanger::coins = 1.0f;
  Endlessgameplaymanger::fuel = 2.0f;
  Endlessgameplaymanger::boostcount = 2;
  Endlessgameplaymanger::gameOver = true;
  Endlessgameplaymanger::count = false;
  Endlessgameplaymanger::FAILEDNO = 3;
  Build();
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::distance, 0.0f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 50.0f);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::fuel, 100.0f);
  EXPECT_EQ(Endlessgameplaymanger::boostcount, 0);
  EXPECT_FALSE(Endlessgameplaymanger::gameOver);
  EXPECT_TRUE(Endlessgameplaymanger::count);
  EXPECT_EQ(Endlessgameplaymanger::FAILEDNO, 3);
  EXPECT_EQ(coinstext->text, "50");
  EXPECT_EQ(boosttext->text, "0 /3");
  // Only a new app run clears the count of ended runs; a scene start keeps it so that the rating
  // prompt can alternate across restarts.
  AppRun::Begin();
  EXPECT_EQ(Endlessgameplaymanger::FAILEDNO, 0);
}

TEST_F(ManagerStartTest, CountdownReads321ThenLetsGoAndTheGameUiComesAtFourSeconds) {
  Build();
  std::vector<std::string> seen;
  double letsGoAt = -1.0, uiAt = -1.0;
  for (int frame = 1; frame < 300; ++frame) {
    const double t = frame * kFrame;
    // Only changes of text are kept, so a text that stays for many frames appears once.
    if (seen.empty() || seen.back() != countDownText->text) seen.push_back(countDownText->text);
    if (letsGoAt < 0 && countDownText->text == "LET'S GO!") letsGoAt = t;
    if (uiAt < 0 && gameUI->activeSelf()) uiAt = t;
    engine->Frame(kFrame);
  }
  const std::vector<std::string> want = {"3", "2", "1", "LET'S GO!"};
  // Stops the test if fewer than four texts were seen, because stepping back four from the end
  // would then leave the vector.
  ASSERT_GE(seen.size(), want.size());
  // Only the last four are compared, which allows for a text left in the label before the
  // countdown writes its first number.
  EXPECT_EQ(std::vector<std::string>(seen.end() - 4, seen.end()), want);
  EXPECT_NEAR(letsGoAt, 3.0, 0.05);
  EXPECT_NEAR(uiAt, 4.0, 0.05);
  EXPECT_FALSE(Endlessgameplaymanger::count);
  EXPECT_FALSE(gm->stargame) << "the endless run waits for the tap";
}

TEST_F(ManagerStartTest, CurrencyIsShownWhenEnabled) {
  store->SetInt("Currency", 1234);
  Build();
  EXPECT_EQ(Gamerewardtxt->text, "1234");
}

TEST_F(ManagerStartTest, StoredQualityIsAppliedAndItsButtonLocked) {
  // Clears the level left by earlier tests, so a match below comes from the stored setting.
  QualitySettings::Reset();
  store->SetInt("Quality", 1);
  Build();
  // The stored level is limited to the highest one available, so the check also holds where there
  // is only one level.
  EXPECT_EQ(QualitySettings::GetQualityLevel(), std::min(1, QualitySettings::count() - 1));
  EXPECT_TRUE(qualitybtn[0]->interactable);
  EXPECT_FALSE(qualitybtn[1]->interactable);
  EXPECT_TRUE(qualitybtn[2]->interactable);
  // Switching stores the level, applies it and moves the lock: the chosen button is disabled and
  // the former one can be pressed again.
  gm->Switchquality(0);
  EXPECT_EQ(store->GetInt("Quality"), 0);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_FALSE(qualitybtn[0]->interactable);
  EXPECT_TRUE(qualitybtn[1]->interactable);
  EXPECT_TRUE(rec().WasPlayed("button_sound_clip"));
}

TEST_F(ManagerStartTest, RaceStartsItselfAfterTheCountdownWithTheOpponent) {
  store->SetInt("Multiplayer", 1);
  Build();
  GameObject* ai = engine->CreateObject("opponent");
  // The opponent is added after the build and carries this tag, and it still has to be set going
  // when the race starts.
  ai->tag = "AI";
  FakeOpponent* opponent = ai->AddComponent<FakeOpponent>();
  // 3.9 s and then 4.1 s bracket the start at four seconds, which needs no tap in a race.
  Run(3.9);
  EXPECT_FALSE(gm->stargame);
  EXPECT_FALSE(opponent->STARTRACE);
  Run(0.2);
  EXPECT_TRUE(gm->stargame);
  EXPECT_EQ(car->highSpeed, 7);
  EXPECT_TRUE(car->isControl);
  EXPECT_TRUE(opponent->STARTRACE);
  EXPECT_TRUE(opponent->Ismove);
  EXPECT_TRUE(gameUI->activeSelf());
}

TEST_F(ManagerStartTest, StaticsAndFieldsAreReachableByName) {
  Build();
  const TypeInfo* type = Registry::Find("Endlessgameplaymanger");
  ASSERT_NE(type, nullptr);
  for (const char* f : {"instance", "count", "gameOver", "distance", "fuel", "coins", "boostcount",
                        "FAILEDNO", "revivepanel", "Totalreward", "target", "camtargetheight", "targetdis"})
    EXPECT_NE(type->FindField(f), nullptr) << f;
  Endlessgameplaymanger::coins = 15.0f;
  // A static field is read without an object, hence the null instance; the method call below needs
  // the manager itself.
  const MemberResult coins = Registry::Get(nullptr, *type, "coins");
  ASSERT_TRUE(coins.ok);
  EXPECT_EQ(std::get<float>(coins.value), 15.0f);
  EXPECT_TRUE(Registry::Call(*gm, "Switchquality", std::vector<Value>{Value{0}}).ok);
}

}  // namespace
}  // namespace rk::testing
