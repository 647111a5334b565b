// Whole races in the headless game, played by the autopilot through the same input as a player: the
// payout stored once and exactly, both outcomes reached by play, and a recorded race replayed frame for
// frame.
#include "support/race_game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/ads_controller.h"
#include "app/headless_host.h"
#include "frontend/menu_manager.h"
#include "frontend/rickshaws_id.h"
#include "platform/analytics/analytics.h"
#include "platform/audio/audio_source.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"
#include "race/ai_rikshaw_control.h"
#include "shell/sound_manager.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace rk::testing {
namespace {

TEST(RaceGame, TheEndOfARacePaysOutOnceAndTheResultCountsItUp) {
  AutopilotSettings slow;
  slow.panelDwellFrames = 20 * 60;  // the result stays up while the test looks at it
  support::RaceGame race(4, slow);
  ProgressStore& store = ProgressPrefs::Get();
  store.SetInt("Currency", 1234);
  Analytics::Clear();
  // Until the race has ended.
  for (int i = 0; i < 60 * 60 && !Endlessgameplaymanger::gameOver; ++i) race.Frames(1);
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  ASSERT_TRUE(gm);
  ASSERT_TRUE(Endlessgameplaymanger::gameOver);
  EXPECT_NE(gm->_1stpos, gm->_2ndpos);
  const int payout = gm->Totalreward;
  EXPECT_EQ(payout, Endlessgameplaymanger::DistanceCoins(Endlessgameplaymanger::distance) +
                        Endlessgameplaymanger::WholeCoins(gm->coincollected));
  EXPECT_EQ(store.GetInt("peviousreward"), 1234);
  EXPECT_EQ(store.GetInt("Currency"), 1234 + payout);
  EXPECT_EQ(Analytics::Count("Multiplayercomplete"), 1);
  // Cut-scene (won) 5 s, loading 2 s, announcement 5 s, then the result with its count-up.
  GameObject* panel = gm->_1stpos ? gm->Youwin.get() : gm->Youlose.get();
  ASSERT_TRUE(panel);
  GameObject* result = &panel->transform().GetChild(0)->gameObject();
  GameObject* announcement = &panel->transform().GetChild(1)->gameObject();
  const double cut_scene = gm->after_Revive ? 0.0 : 5.0;
  race.Frames(static_cast<uint64_t>((cut_scene + 2.0 + 1.0) * 60));
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(announcement->activeSelf());
  EXPECT_FALSE(result->activeSelf());
  race.Frames(static_cast<uint64_t>(4.5 * 60));
  EXPECT_FALSE(announcement->activeSelf());
  EXPECT_TRUE(result->activeSelf());
  race.Frames(3 * 60);
  EXPECT_EQ(gm->currentcoins, payout);
  if (gm->_1stpos) {
    EXPECT_EQ(gm->win_Totalrewardtxt->text, std::to_string(payout));
    EXPECT_EQ(gm->win_Gamerewardtxt->text, std::to_string(1234 + payout));
  }
  // Still paid once, the event sent once.
  EXPECT_EQ(store.GetInt("Currency"), 1234 + payout);
  EXPECT_EQ(Analytics::Count("Multiplayercomplete"), 1);
}

TEST(RaceGame, TheRaceStartsWithItsMusicTheOpponentStillAndTheBannerHidden) {
  support::RaceGame race(2);
  SoundManager* sound = SoundManager::Instance;
  ASSERT_TRUE(sound);
  const AudioSource* music = sound->Music_source.get();
  ASSERT_TRUE(music);
  EXPECT_EQ(music->clip, sound->endless);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  const AIRikshawControl* ai = AIRikshawControl::Instance;
  ASSERT_TRUE(ai);
  // Seed 2 stores the opponent's look 0 (support/race_game.h).
  EXPECT_EQ(ProgressPrefs::Get().GetInt("SelectedPlayerAi"), 0);
  EXPECT_EQ(std::string(ai->gameObject().name), "TuktukAI(Clone)");
  race.Frames(3 * 60);
  EXPECT_EQ(ai->transform().position(), glm::vec3(2.0f, 0.0f, 0.0f));
  EXPECT_FALSE(ai->STARTRACE);
  if (AdsController* ads = AdsController::_instance) EXPECT_FALSE(ads->showBannerAdBG);
}

// The menu's opponent search draws the opponent, stores it and loads the race, where that opponent drives.
TEST(RaceGame, TheOpponentTheSearchDrewIsTheOneThatDrives) {
  for (const uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    HostOptions o = support::HeadlessOptions("", "1");
    o.seed = seed;
    o.online = false;
    support::GameHarness game(o);
    game.Frames(2);
    MenuManager* menu = game.engine().FindObjectOfType<MenuManager>();
    ASSERT_TRUE(menu);
    menu->PlayerSelect();
    for (int i = 0; i < 15 * 60 && SceneManager::ActiveSceneIndex() != 3; ++i) game.Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneIndex(), 3);
    game.Frames(2);
    const int drawn = ProgressPrefs::Get().GetInt("SelectedPlayerAi");
    EXPECT_EQ(ProgressPrefs::Get().GetInt("Multiplayer"), 1);
    const AIRikshawControl* ai = AIRikshawControl::Instance;
    ASSERT_TRUE(ai);
    EXPECT_EQ(std::string(ai->gameObject().name),
              RickShawsIDName(static_cast<RickShawsID>(drawn)) + "AI(Clone)");
  }
}

TEST(RaceGame, TheAutopilotWinsSomeRacesAndLosesSome) {
  uint64_t won = 0, lost = 0;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    support::RaceGame race(seed);
    race.PlayRaces(1, 90 * 60);
    ASSERT_EQ(race.Races(), 1u) << "seed " << seed;
    won += race.autopilot().counters().racesWon;
    lost += race.autopilot().counters().racesLost;
  }
  EXPECT_GT(won, 0u);
  EXPECT_GT(lost, 0u);
}

TEST(RaceGame, ARecordedRaceReplaysFrameForFrame) {
  support::TempDir dir{"rk-race-replay"};
  const std::filesystem::path script = dir.path() / "race.scn";
  const std::filesystem::path file = dir.path() / "race.replay";
  // The stored choices first, then the race recorded from the scene start on that store.
  std::ofstream(script)
      << "set store Multiplayer int 1\nset store SelectedPlayerAi int 1\nset store Rate_Stars int 5\n";
  HostOptions setup = support::HeadlessOptions((dir.path() / "data").string(), "3");
  setup.script = script.string();
  ASSERT_EQ(RunHeadless(setup), 0);
  HostOptions o = support::HeadlessOptions((dir.path() / "data").string(), "3");
  o.autopilot = true;
  o.online = false;
  o.dt = 1.0 / 30.0;
  o.seconds = 45.0;
  o.record = file.string();
  ASSERT_EQ(RunHeadless(o), 0);
  const std::string text = support::ReadText(file);
  EXPECT_NE(text.find("\nframes 1350\n"), std::string::npos);
  // Recorded on the race's store.
  EXPECT_NE(text.find("Multiplayer"), std::string::npos);
  HostOptions replay = support::HeadlessOptions("", "");
  replay.replay = file.string();
  EXPECT_EQ(RunHeadless(replay), 0);
}

}  // namespace
}  // namespace rk::testing
