// Run manager's pause menu and scene changes, and the revive panel: its count-down, the free revive and
// the end of the run when it runs out.
#include "manager_test_fixture.h"

namespace rk::testing {
namespace {

// Drives the run manager through pause, resume, scene changes and the revive panel, checking the
// shared statics and the panels after each call. SetUp leaves a run in progress: the scene is
// built, the countdown has passed, the tap is made and one second is driven at speed 7. From there
// a test either pauses and leaves by one of the menu's exits, or calls car->revive() to open the
// revive panel. That panel then expires and ends the run, or Freerevive() closes it and the run
// goes on.
class ManagerPauseTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    Build();
    Run(4.1);
    gm->TapToPlay();
    ScrollTexture::scrollSpeed = 7.0f;
    Run(1.0);
  }
};

TEST_F(ManagerPauseTest, PauseShowsTheOptionsAtOnceWithoutAnAdServiceAndStopsTheRun) {
  gm->pause();
  EXPECT_TRUE(optionsPanel->activeSelf());
  EXPECT_FALSE(gameUI->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(AudioListener::pause);
  // Time scale 0 must freeze the distance, so it is noted here, compared after two seconds of
  // frames, and expected to grow again only after resume().
  const float distance = Endlessgameplaymanger::distance;
  Run(2.0);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::distance, distance);

  gm->resume();
  EXPECT_FALSE(optionsPanel->activeSelf());
  EXPECT_TRUE(gameUI->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(AudioListener::pause);
  Run(1.0);
  EXPECT_GT(Endlessgameplaymanger::distance, distance);
}

TEST_F(ManagerPauseTest, CloseOptionsPanelLeavesTheUiHiddenAfterTheEnd) {
  struct Case {
    bool gameOver;
    bool uiShown;
    float timeScale;
  };
  // With the run still on, closing the panel brings back the game UI and time scale 1. After the
  // end both stay as pause() left them: UI hidden, time at 0. Unlike resume(), neither case turns
  // the sound back on.
  for (const Case c : {Case{false, true, 1.0f}, Case{true, false, 0.0f}}) {
    gm->pause();
    // The flag is set after pause(), so only closeOptionsPanel() sees the ended run.
    Endlessgameplaymanger::gameOver = c.gameOver;
    gm->closeOptionsPanel();
    EXPECT_FALSE(optionsPanel->activeSelf());
    EXPECT_EQ(gameUI->activeSelf(), c.uiShown) << c.gameOver;
    EXPECT_FLOAT_EQ(Time::timeScale, c.timeScale) << c.gameOver;
    EXPECT_TRUE(AudioListener::pause) << "sounds stay as they are";
    Time::timeScale = 1.0f;
  }
}

TEST_F(ManagerPauseTest, RestartReloadsSceneThreeAtOnceWithTimeAndSoundBack) {
  gm->pause();
  gm->restart();
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(AudioListener::pause);
  // The new scene is looked for one frame after the call, while time and sound are already back
  // when restart() returns.
  Frames(1);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 3);
  EXPECT_NE(engine->Find("endless scene"), nullptr);
}

TEST_F(ManagerPauseTest, HomeLoadsTheMenuAfterTheLoadingWaitInRealTime) {
  gm->pause();
  gm->home();
  EXPECT_TRUE(loading->activeSelf());
  EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(AudioListener::pause);
  Time::timeScale = 0.0f;  // the wait is real time: a paused game does not hold it
  // 1.9 s and then 2.1 s in total bracket a wait of two seconds.
  Run(1.9);
  EXPECT_EQ(engine->Find("menu scene"), nullptr);
  Run(0.2);
  EXPECT_NE(engine->Find("menu scene"), nullptr);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(ManagerPauseTest, NextAsksForTheSpecialScreenAndLeavesTheTimeScale) {
  gm->pause();
  gm->next();
  EXPECT_TRUE(SoundManager::SpecialScreentoopen);
  EXPECT_FALSE(AudioListener::pause);
  EXPECT_FLOAT_EQ(Time::timeScale, 0.0f);
  // Time scale is still 0 here, yet scene 1 loads, so this wait runs in real time as well.
  Run(2.1);
  EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
}

TEST_F(ManagerPauseTest, RevivePanelCountsDownFromFiveAndEndsTheRun) {
  store->SetInt("Currency", 100);
  car->revive();  // a crash with no coins left
  EXPECT_TRUE(revivepanel->activeSelf());
  EXPECT_FALSE(gm->stargame);
  EXPECT_TRUE(revive->count);
  std::vector<std::string> seen;
  double endedAt = -1.0;
  // The frame limit ends the loop if the run never does; endedAt then stays -1 and the check on it
  // fails. The text is read before gameOver, so a "0" written in the last frame is still recorded.
  for (int frame = 1; frame < 400 && endedAt < 0; ++frame) {
    engine->Frame(kFrame);
    if (seen.empty() || seen.back() != reviveText->text) seen.push_back(reviveText->text);
    if (Endlessgameplaymanger::gameOver) endedAt = frame * kFrame;
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  // The run ends after about 4.5 s, not 5, although six different texts are shown.
  EXPECT_NEAR(endedAt, 4.5, 0.05);
  EXPECT_FALSE(revivepanel->activeSelf());
  EXPECT_FALSE(revive->count);
  EXPECT_FLOAT_EQ(revive->countdown, 3.5f) << "disabled with the panel";
  EXPECT_GT(store->GetInt("Currency"), 100);
  EXPECT_TRUE(Analytics::HasEvent("ENDLESSMODE FAILED"));
  EXPECT_FALSE(gm->_2ndpos);
}

TEST_F(ManagerPauseTest, ACrashAfterThePayoutOpensNoRevivePanelAndPaysNothingMore) {
  car->revive();
  // 4.6 s is just past the 4.5 s at which the panel expires and pays out.
  Run(4.6);
  ASSERT_TRUE(Endlessgameplaymanger::gameOver);
  const int paid = store->GetInt("Currency");
  car->revive();  // a crash with no coins behind the game-over panel
  EXPECT_FALSE(revivepanel->activeSelf()) << "the run has ended: no revive card comes up";
  Run(4.6);
  EXPECT_FALSE(revivepanel->activeSelf());
  EXPECT_FALSE(revive->count);
  EXPECT_EQ(store->GetInt("Currency"), paid);
  EXPECT_EQ(Analytics::Count("ENDLESSMODE FAILED"), 1);
}

TEST_F(ManagerPauseTest, AnExpiredRevivePanelLosesTheRace) {
  // The mode is stored after the scene was built as an endless run, and the expiry still counts as
  // a lost race, so the mode is read when the run ends.
  store->SetInt("Multiplayer", 1);
  car->revive();
  Run(4.6);
  EXPECT_TRUE(Endlessgameplaymanger::gameOver);
  EXPECT_FALSE(gm->_1stpos);
  EXPECT_TRUE(gm->_2ndpos);
  EXPECT_TRUE(gm->after_Revive);
  EXPECT_TRUE(Analytics::HasEvent("Multiplayercomplete"));
}

TEST_F(ManagerPauseTest, FreeReviveRefillsPaysFortyAndRunsOnAtSpeedSeven) {
  // Zero coins and a low tank make the payment of 40 and the refill show up exactly.
  Endlessgameplaymanger::coins = 0.0f;
  Endlessgameplaymanger::fuel = 30.0f;
  car->revive();
  EXPECT_EQ(car->highSpeed, 4);
  Run(2.0);
  gm->Freerevive();
  EXPECT_FALSE(revivepanel->activeSelf());
  EXPECT_TRUE(gm->stargame);
  EXPECT_FLOAT_EQ(Endlessgameplaymanger::coins, 40.0f);
  EXPECT_EQ(coinstext->text, "40");
  EXPECT_GT(Endlessgameplaymanger::fuel, 99.9f);
  EXPECT_EQ(car->highSpeed, 7);
  EXPECT_FLOAT_EQ(ScrollTexture::scrollSpeed, 7.0f);
  EXPECT_FALSE(AudioListener::pause);
  // Two seconds were used before the free revive, so these five carry the clock well past the 4.5
  // s expiry.
  Run(5.0);
  EXPECT_FALSE(Endlessgameplaymanger::gameOver) << "the panel's count stopped with it";
}

}  // namespace
}  // namespace rk::testing
