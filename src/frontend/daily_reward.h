#pragma once
// DailyReward: coins once a day on a seven-day cycle, on the injectable UTC wall clock. A claim is possible
// `claimCooldown` hours after the last one; more than `claimDeadline` hours after it the streak is lost and
// starts again at day 1. The claim button reads "Claim" or counts down (hh:mm:ss) to the next claim.
//
// A claim writes the coins, the claim time and the advanced streak ("currentStreak") at once, so quitting
// during the count-up neither pays the day twice nor loses it; the count-up only shows the coins rising
// (20 every 0.1 s) and then marks the day and closes the screen.
//
// Put it on an object that is active when the menu starts: the menu reads `canClaimReward` 2 s later.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rk {

class Text;
class Tween;

// One day of the reward table.
struct DailyRewardInfo {
  int coins = 0;
  std::string sprite;      // picture of the reward (a sprite name)
  std::string dayDetails;  // "DAY 1"
  std::string rewardsTxt;  // "100 COINS"
};

class DailyReward : public Component {
 public:
  static inline DailyReward* Instance = nullptr;
  static inline bool canClaimReward = false;

  std::vector<DailyRewardInfo> rewards;  // indexed by the streak; must hold maxStreakCount entries (scene)
  int maxStreakCount = 7;                // days in the cycle
  float claimCooldown = 24.0f;           // hours from a claim until the next is possible
  float claimDeadline = 48.0f;           // hours after a claim beyond which the streak is lost
  Ref<GameObject> dailyRewardPanel;      // refreshed every frame while shown (scene)
  Ref<Text> ClaimbtnText;
  Ref<GameObject> ClaimDailyRewardConfirmPanel;
  Ref<GameObject> ClaimRewardImg;  // child 0 an image, children 1 and 2 texts
  Ref<GameObject> RewardsContent;  // one slot per day; child 3 of each slot is its "claimed" mark
  std::vector<Ref<GameObject>> claimImage;
  int dayrewardcoin = 0;          // the coin count shown during the count-up
  int totalcoin = 0;              // the balance after the claim
  Ref<GameObject> coinmov;        // carries the coin-flight tween (a Tween on it)
  Ref<Text> Coins;                // where the count-up shows the coins (the showroom's coin text)
  float countStepSeconds = 0.1f;  // game time between two count-up steps
  int countStep = 20;             // coins per count-up step
  float closeDelay = 0.2f;        // game time from the end of the count-up to closing the screen

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  int CurrentStreak() const;
  void SetCurrentStreak(int streak);
  std::optional<WallClock::TimePoint> lastClaimTime() const;
  void SetLastClaimTime(std::optional<WallClock::TimePoint> t);

  void UpdateRewardState();
  void UpdateRewardUI();
  void ClaimImageActive();
  void ClaimReward();
  void ClaimRewardConfirm();
  void DailyRewardAddCoins();
  void CloseRewards();
  void PopUpPanel();

  bool claiming() const { return claiming_; }

  Routine DailyRewardsAdd();

 private:
  Routine PopUp();
  Tween* CoinTween() const;

  bool claiming_ = false;
  int marks_to_show_ = 0;  // the streak whose marks the count-up shows at its end
  mutable bool streak_warned_ = false;
  mutable bool time_warned_ = false;
};

}  // namespace rk
