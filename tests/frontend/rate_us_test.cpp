// The rating prompt: stars, the warning without a star, the store page from four stars on, the thank-you
// wait in real time, and the hand-over to the run manager.
#include "frontend/rate_us.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "endless/endless_manager.h"
#include "param_name.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/device.h"
#include "platform/store/progress_store.h"
#include "scenes/sound_service.h"
#include "support/fresh_app_run.h"

namespace rk {
namespace {

using testing::PrintedCaseName;

constexpr double kFrame = 1.0 / 60.0;
// Given to the prompt and compared with the address the device recorded.
constexpr const char* kStorePage = "market://details?id=com.rickshaw.game";

// Build is called by each test, since some need a run manager and others check the prompt without
// one.
class RateUsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    // Lets the tests read the store page request back from Device::openAddressRequests.
    Device::SetHeadless(true);
  }
  void TearDown() override { engine.reset(); }

  // The prompt (inactive until opened) and, when asked, a run manager to hand over to.
  void Build(bool with_manager) {
    engine = std::make_unique<Engine>();
    engine->AddSystem(&audio);
    {
      Engine::BuildScope scope(*engine);
      BuildSoundService(*engine, /*boot_flow=*/false);
      // Without a manager, gm and gameOverPanel stay null, so tests built that way must not use
      // them.
      if (with_manager) {
        gm = engine->CreateObject("Endlessgameplaymanger")->AddComponent<Endlessgameplaymanger>();
        gameOverPanel = engine->CreateObject("gameOverPanel");
        gameOverPanel->SetActive(false);
        gm->gameOverPanel = gameOverPanel;
      }
      prompt = engine->CreateObject("Rateus");
      // Closed before rate_us is added, so the prompt first opens when a test says so, after the
      // store has been set.
      prompt->SetActive(false);
      rate = prompt->AddComponent<rate_us>();
      rate->storeUrl = kStorePage;
      for (int i = 0; i < 5; ++i) {
        // Index i in the list is star i + 1. The star's first child is its lit mark and starts
        // switched off.
        GameObject* star = engine->CreateObject("star " + std::to_string(i), &prompt->transform());
        engine->CreateObject("lit", &star->transform())->SetActive(false);
        rate->Stars.push_back(star);
      }
      rate->stars_panel = starsPanel = engine->CreateObject("stars", &prompt->transform());
      rate->thanks_panel = thanksPanel = engine->CreateObject("thanks", &prompt->transform());
      thanksPanel->SetActive(false);
      rate->warning_text = warningText = engine->CreateObject("warning", &prompt->transform());
      warningText->SetActive(false);
      rate->animstar = animstar = engine->CreateObject("animstar", &prompt->transform());
    }
    engine->Frame(kFrame);
  }

  int LitStars() const {
    // Reads the own flag of each star's first child, not the star's, so a mark counts even while
    // the prompt is closed.
    int lit = 0;
    for (const Ref<GameObject>& s : rate->Stars) lit += s->transform().GetChild(0)->gameObject().activeSelf();
    return lit;
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine->Frame(kFrame);
  }

  support::FreshAppRun fresh;  // first: made before and gone after everything below
  ProgressStore* store = &fresh.store();
  // Declared before engine so that it is destroyed after it; the engine is given its address.
  AudioSystem audio;
  std::unique_ptr<Engine> engine;
  Endlessgameplaymanger* gm = nullptr;
  GameObject *prompt = nullptr, *gameOverPanel = nullptr, *starsPanel = nullptr, *thanksPanel = nullptr;
  GameObject *warningText = nullptr, *animstar = nullptr;
  rate_us* rate = nullptr;
};

TEST_F(RateUsTest, RatingWithoutAStarWarnsAndStoresNothing) {
  Build(false);
  prompt->SetActive(true);
  EXPECT_EQ(LitStars(), 0);
  EXPECT_TRUE(animstar->activeSelf());
  // With no star chosen, the call shows the warning, keeps the stars panel up and leaves the key
  // out of the store altogether, not at 0.
  rate->Click_Rate();
  EXPECT_TRUE(warningText->activeSelf());
  EXPECT_TRUE(starsPanel->activeSelf());
  EXPECT_FALSE(store->HasKey("Rate_Stars"));
  // Choosing a star takes the warning away again.
  rate->Click_star(2);
  EXPECT_FALSE(warningText->activeSelf());
}

// One row of the table: the stars clicked and whether rating them should ask for the store page.
struct StarCase {
  int stars;
  bool storePage;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// StarCase.
void PrintTo(const StarCase& c, std::ostream* os) {
  *os << c.stars << (c.stars == 1 ? " star" : " stars") << (c.storePage ? " opens the store page" : " stays");
}

// Adds the parameter in a class of its own, so the plain tests on RateUsTest run once and not once
// per row.
class RateUsStarsTest : public RateUsTest, public ::testing::WithParamInterface<StarCase> {};

TEST_P(RateUsStarsTest, RatingStoresTheStarsThanksInRealTimeAndHandsOver) {
  const StarCase c = GetParam();
  Build(true);
  prompt->SetActive(true);
  rate->Click_star(c.stars);
  EXPECT_EQ(LitStars(), c.stars);
  // The hint goes off only at five stars, when none is left to light.
  EXPECT_EQ(animstar->activeSelf(), c.stars != 5);
  rate->Click_Rate();
  EXPECT_EQ(store->GetInt("Rate_Stars"), c.stars);
  const auto opened = Device::openAddressRequests();
  if (c.storePage) {
    // An ASSERT, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].address, kStorePage);
  } else {
    EXPECT_TRUE(opened.empty());
  }
  EXPECT_FALSE(starsPanel->activeSelf());
  EXPECT_TRUE(thanksPanel->activeSelf());
  Time::timeScale = 0.0f;  // the thank-you wait runs on a paused game
  // The prompt is still up at 1.1 s and closed at 1.25 s, so the wait ends between the two. With
  // the time scale at 0, a wait in game time would never finish.
  Run(1.1);
  EXPECT_TRUE(prompt->activeSelf());
  EXPECT_FALSE(gameOverPanel->activeSelf());
  Run(0.15);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_FALSE(thanksPanel->activeSelf());
  EXPECT_TRUE(gameOverPanel->activeSelf()) << "the run manager's afterrate ran";
}

// Three and four stars are the rows on either side of the limit for the store page.
INSTANTIATE_TEST_SUITE_P(Table, RateUsStarsTest,
                         ::testing::Values(StarCase{1, false}, StarCase{2, false}, StarCase{3, false},
                                           StarCase{4, true}, StarCase{5, true}),
                         PrintedCaseName());

TEST_F(RateUsTest, ReopeningLightsTheLastRating) {
  struct Case {
    int stored;
    bool hint;
  };
  Build(false);
  // The unrated row comes last: after five lit stars, opening with 0 has to switch every mark off,
  // not just light new ones.
  for (const Case c : {Case{4, true}, Case{5, false}, Case{0, true}}) {
    // Stored while the prompt is closed, because opening it is what reads the rating.
    store->SetInt("Rate_Stars", c.stored);
    prompt->SetActive(true);
    EXPECT_EQ(LitStars(), c.stored);
    EXPECT_EQ(rate->given_star, c.stored);
    EXPECT_EQ(animstar->activeSelf(), c.hint);
    // Closed so that the next row's SetActive(true) is a real opening again.
    prompt->SetActive(false);
  }
  // No star or rate button is pressed in this test, so the sound does not depend on a click.
  EXPECT_TRUE(Audio::recorder().WasPlayed("button_sound_clip", RecordingAudioBackend::kEver, false));
}

TEST_F(RateUsTest, WithoutAManagerThePromptStillCloses) {
  Build(false);
  prompt->SetActive(true);
  rate->Click_star(3);
  rate->Click_Rate();
  // Longer than the 1.25 s by which the prompt has closed in the test with a manager.
  Run(1.3);
  EXPECT_FALSE(prompt->activeSelf());
  EXPECT_EQ(store->GetInt("Rate_Stars"), 3);
}

}  // namespace
}  // namespace rk
