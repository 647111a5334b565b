// The offer panel: every third enable opens offer 0 or 1 a second later, never offer 2, and an already
// open set of offers opens nothing but still restarts the count.
#include "frontend/offer_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace rk {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The offers are root objects, not children of the host, so an opened offer keeps its state when
// the host is disabled.
class OfferPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_quiet(true);
    Time::timeScale = 1.0f;
    engine = std::make_unique<Engine>();
    {
      Engine::BuildScope scope(*engine);
      host = engine->CreateObject("offer host");
      // Switched off before the component is added, so that building the scene does not count as
      // an enable.
      host->SetActive(false);
      offer = host->AddComponent<OfferPanel>();
      for (int i = 0; i < 3; ++i) {
        panels[i] = engine->CreateObject("offer " + std::to_string(i));
        panels[i]->SetActive(false);
        offer->offerPanel.push_back(panels[i]);
      }
    }
    engine->Frame(kFrame);
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine->Frame(kFrame);
  }
  // Enables the host, waits `seconds`, disables it again.
  void Enable(double seconds) {
    host->SetActive(true);
    Run(seconds);
    host->SetActive(false);
  }
  int OpenCount() const {
    // Each flag adds 0 or 1, so the sum is the number of open offers.
    return panels[0]->activeSelf() + panels[1]->activeSelf() + panels[2]->activeSelf();
  }

  std::unique_ptr<Engine> engine;
  GameObject* host = nullptr;
  OfferPanel* offer = nullptr;
  GameObject* panels[3] = {};
};

TEST_F(OfferPanelTest, TheThirdEnableOpensAnOfferOneSecondLater) {
  // 1.1 s outlasts the one-second wait, so each of these enables raises the count by one.
  Enable(1.1);
  Enable(1.1);
  EXPECT_EQ(OpenCount(), 0);
  EXPECT_EQ(offer->turn, 2);
  host->SetActive(true);
  // Together the two runs bracket the delay: closed after 0.9 s, open after 1.1 s.
  Run(0.9);
  EXPECT_EQ(OpenCount(), 0);
  Run(0.2);
  EXPECT_EQ(OpenCount(), 1);
  EXPECT_FALSE(panels[2]->activeSelf());
  EXPECT_EQ(offer->turn, 0);
}

TEST_F(OfferPanelTest, AnEnableShorterThanTheDelayDoesNotCount) {
  // Disabling the host at 0.5 s drops the pending wait, so the count stays at 0.
  Enable(0.5);
  EXPECT_EQ(offer->turn, 0);
}

TEST_F(OfferPanelTest, BothFirstOffersAreDrawnAndTheThirdNever) {
  std::set<int> opened;
  // Fixed seeds make the draws repeatable, and sixteen of them give both offers the chance to come
  // up.
  for (uint64_t seed = 1; seed <= 16; ++seed) {
    Random::Seed(seed);
    // Closed again for each seed, or an offer opened earlier would be counted as this seed's.
    for (GameObject* p : panels) p->SetActive(false);
    // A count of 2 makes the direct call act as the third enable, without the wait.
    offer->turn = 2;
    offer->Offer();
    for (int i = 0; i < 3; ++i)
      if (panels[i]->activeSelf()) opened.insert(i);
  }
  EXPECT_EQ(opened, (std::set<int>{0, 1}));
}

TEST_F(OfferPanelTest, WithEveryOfferOpenNothingOpensButTheCountRestarts) {
  for (GameObject* p : panels) p->SetActive(true);
  offer->turn = 2;
  // Must return although there is no closed offer to pick; a draw repeated until it found one
  // would hang here.
  offer->Offer();
  EXPECT_EQ(OpenCount(), 3);
  EXPECT_EQ(offer->turn, 0);
}

TEST_F(OfferPanelTest, FewerPanelsThanExpectedAreSafe) {
  // Only index 0 is left while the draw can also give 1. The second panel still exists but is off
  // the list, so it must stay closed.
  offer->offerPanel.resize(1);
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    Random::Seed(seed);
    offer->turn = 2;
    offer->Offer();
    EXPECT_EQ(offer->turn, 0);
  }
  EXPECT_FALSE(panels[1]->activeSelf());
}

}  // namespace
}  // namespace rk
