/*
 * Pays out a daily claim and animates the balance rising. UpdateRewardState derives from the
 * stored claim time and the clock whether a claim is open, then redraws the button; Update repeats
 * this while the panel is visible. A claim goes from ClaimReward through ClaimRewardConfirm to
 * DailyRewardAddCoins, which stores the new balance and starts the DailyRewardsAdd routine for the
 * display. The stored streak is the index of the next reward, so it may move on only after the
 * coins have been looked up.
 */
#include "frontend/daily_reward.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "frontend/menu_screens_controller.h"
#include "frontend/rikshaw_selection.h"
#include "platform/analytics/analytics.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

constexpr const char* kStreakKey = "currentStreak";
constexpr const char* kClaimTimeKey = "lastClaimTime";
constexpr const char* kCoinsKey = "Currency";

template <class T>
T* ChildComponent(GameObject* parent, int index) {
  // Null for a missing parent or too few children, so callers fill in only the parts that exist.
  if (!parent || index >= parent->transform().childCount()) return nullptr;
  return parent->transform().GetChild(index)->gameObject().GetComponent<T>();
}

void CloseCurrentScreen() {
  if (MenuScreensController* c = MenuScreensController::Instance) c->CloseScreen();
}

}  // namespace

void DailyReward::Awake() {
  // A second instance removes its own object. OnDestroy compares with `Instance` so that this
  // removal does not clear the live one.
  if (Instance && Instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  Instance = this;
}

void DailyReward::OnDestroy() {
  if (Instance == this) {
    Instance = nullptr;
    // The static outlives the component, so it is reset here; otherwise a reader could still see
    // an open claim with no instance to serve it.
    canClaimReward = false;
  }
}

void DailyReward::Start() {
  // A mismatch is logged and the start goes on; CurrentStreak() limits the streak to the shorter
  // of the two.
  if (static_cast<int>(rewards.size()) != maxStreakCount)
    log::error(fmt::format("daily reward: the reward table has {} days but the cycle has {}", rewards.size(),
                           maxStreakCount));
  claimImage.clear();
  if (GameObject* content = RewardsContent.get()) {
    // A slot without a fourth child still adds a null entry, so index i stays day i + 1.
    for (Transform* slot : content->transform().children())
      claimImage.emplace_back(slot->childCount() > 3 ? &slot->GetChild(3)->gameObject() : nullptr);
  }
  // State first: it may reset a lapsed streak to 0, and the marks are drawn from that streak.
  UpdateRewardState();
  ClaimImageActive();
}

void DailyReward::Update() {
  // Recomputed each frame so the countdown runs and turns into "Claim" without the panel being
  // reopened.
  if (dailyRewardPanel && dailyRewardPanel->activeInHierarchy()) UpdateRewardState();
}

// Gives an index limited to the days that have a table entry. With 7 days a stored 9 reads as 6
// and a stored -2 as 0; the store is not corrected, and the warning is logged once per instance.
// An empty table still gives 0, so callers check the index against its size.
int DailyReward::CurrentStreak() const {
  const int stored = ProgressPrefs::Get().GetInt(kStreakKey, 0);
  const int days = std::max(1, std::min(maxStreakCount, static_cast<int>(rewards.size())));
  if (stored >= 0 && stored < days) return stored;
  if (!streak_warned_) {
    log::warn(fmt::format("daily reward: \"{}\" = {} is outside the {} days of the cycle; read as {}",
                          kStreakKey, stored, days, stored < 0 ? 0 : days - 1));
    streak_warned_ = true;
  }
  return stored < 0 ? 0 : days - 1;
}

void DailyReward::SetCurrentStreak(int streak) { ProgressPrefs::Get().SetInt(kStreakKey, streak); }

std::optional<WallClock::TimePoint> DailyReward::lastClaimTime() const {
  const std::string text = ProgressPrefs::Get().GetString(kClaimTimeKey);
  if (text.empty()) return std::nullopt;
  std::optional<WallClock::TimePoint> t = WallClock::ParseIso(text);
  // Unreadable text counts as no claim. The flag keeps the per-frame refresh from repeating the
  // warning.
  if (!t && !time_warned_) {
    log::warn(
        fmt::format("daily reward: \"{}\" = \"{}\" is not a time; read as no claim", kClaimTimeKey, text));
    time_warned_ = true;
  }
  return t;
}

void DailyReward::SetLastClaimTime(std::optional<WallClock::TimePoint> t) {
  if (t)
    ProgressPrefs::Get().SetString(kClaimTimeKey, WallClock::FormatIso(*t));
  else
    ProgressPrefs::Get().DeleteKey(kClaimTimeKey);
}

void DailyReward::UpdateRewardState() {
  // Claimable is the answer when no claim is stored. With the default hours, 10 hours after a
  // claim is too early, 24 to 48 inclusive is open with the streak kept, and 50 clears the claim
  // time and the streak but leaves the claim open.
  canClaimReward = true;
  if (const std::optional<WallClock::TimePoint> last = lastClaimTime()) {
    const double hours = std::chrono::duration<double, std::ratio<3600>>(WallClock::Now() - *last).count();
    if (hours > claimDeadline) {
      SetLastClaimTime(std::nullopt);
      SetCurrentStreak(0);
    } else if (hours < claimCooldown) {
      canClaimReward = false;
    }
  }
  UpdateRewardUI();
}

void DailyReward::UpdateRewardUI() {
  Text* caption = ClaimbtnText.get();
  if (!caption) return;
  if (canClaimReward) {
    caption->text = "Claim";
    return;
  }
  const std::optional<WallClock::TimePoint> last = lastClaimTime();
  if (!last) return;
  // Converted to the clock's own duration so that the sum below stays a clock time point.
  const auto cooldown = std::chrono::duration_cast<WallClock::TimePoint::duration>(
      std::chrono::duration<double, std::ratio<3600>>(claimCooldown));
  const auto left = std::chrono::duration_cast<std::chrono::seconds>(*last + cooldown - WallClock::Now());
  // Clamped because the clock is read again here and may have passed the end since the state was
  // computed.
  const long long total = std::max<long long>(0, left.count());
  // With a 24-hour cooldown and a claim 90 minutes ago, 81000 seconds are left: 81000 / 3600 = 22,
  // 1350 % 60 = 30 and 81000 % 60 = 0, shown as 22:30:00.
  caption->text = fmt::format("{:02d}:{:02d}:{:02d}", total / 3600, (total / 60) % 60, total % 60);
}

void DailyReward::ClaimImageActive() {
  const int streak = CurrentStreak();
  // A streak of 3 switches on the marks of slots 0 to 2; null entries are passed over.
  for (int i = 0; i < streak && i < static_cast<int>(claimImage.size()); ++i)
    if (GameObject* mark = claimImage[i].get()) mark->SetActive(true);
}

void DailyReward::ClaimReward() {
  // Ignores presses during the count-up. They would otherwise reach the branch below, since the
  // claim is no longer open, and close the screen early.
  if (claiming_) return;
  if (!canClaimReward) {
    CloseCurrentScreen();
    return;
  }
  const int streak = CurrentStreak();
  // Stops an empty table, for which CurrentStreak() still gives 0.
  if (streak >= static_cast<int>(rewards.size())) return;
  const DailyRewardInfo& e = rewards[streak];
  GameObject* shown = ClaimRewardImg.get();
  if (Image* picture = ChildComponent<Image>(shown, 0)) {
    picture->sprite = e.sprite;
    picture->SetNativeSize();
  }
  if (Text* day = ChildComponent<Text>(shown, 1)) day->text = e.dayDetails;
  if (Text* what = ChildComponent<Text>(shown, 2)) what->text = e.rewardsTxt;
  ClaimRewardConfirm();
}

void DailyReward::ClaimRewardConfirm() {
  // Read before paying and advanced only afterwards, because DailyRewardAddCoins looks up the
  // stored streak again to choose the amount. On a 7-day cycle the last day, 6, becomes (6 + 1) %
  // 7 = 0.
  const int streak = CurrentStreak();
  DailyRewardAddCoins();
  Analytics::LogEvent("DailyRewardClaim");
  SetLastClaimTime(WallClock::Now());
  // Written with the coins: a claim interrupted by quitting has still moved the streak on.
  SetCurrentStreak((streak + 1) % std::max(1, maxStreakCount));
  // With the claim time just set, this turns `canClaimReward` off and the button to the countdown.
  UpdateRewardState();
}

void DailyReward::DailyRewardAddCoins() {
  const int streak = CurrentStreak();
  const int reward = streak < static_cast<int>(rewards.size()) ? rewards[streak].coins : 0;
  ProgressStore& store = ProgressPrefs::Get();
  dayrewardcoin = store.GetInt(kCoinsKey, 0);
  totalcoin = dayrewardcoin + reward;
  store.SetInt(kCoinsKey, totalcoin);
  if (ClaimDailyRewardConfirmPanel) ClaimDailyRewardConfirmPanel->SetActive(true);
  if (coinmov) coinmov->SetActive(true);
  if (Tween* flight = CoinTween()) flight->DORestart();
  // Set before the routine starts, since the routine is what clears it.
  claiming_ = true;
  StartCoroutine(DailyRewardsAdd());
}

Routine DailyReward::DailyRewardsAdd() {
  // Going from 300 to 400 in steps of 20 takes five passes, half a second at the default step
  // time. A reward of 0 skips the loop.
  while (dayrewardcoin < totalcoin) {
    co_await seconds(countStepSeconds);
    dayrewardcoin += countStep;
    if (SoundManager* sound = SoundManager::Instance) sound->PlayCoinSound();
    if (Text* shown = Coins.get()) shown->text = std::to_string(dayrewardcoin);
    // Keeps the showroom's coin text in step when a showroom exists.
    if (RikshawSelection* showroom = RikshawSelection::Instance)
      if (Text* shown = showroom->Coins.get()) shown->text = std::to_string(dayrewardcoin);
  }
  if (Tween* flight = CoinTween()) {
    // Rewound and paused, so the coins are back at their start until the next claim restarts the
    // tween.
    flight->DORewind();
    flight->DOPause();
  }
  if (ClaimDailyRewardConfirmPanel) ClaimDailyRewardConfirmPanel->SetActive(false);
  ClaimImageActive();
  co_await seconds(closeDelay);
  // Cleared after the delay, so presses stay ignored until the screen is about to close.
  claiming_ = false;
  CloseCurrentScreen();
}

void DailyReward::CloseRewards() {
  if (ClaimDailyRewardConfirmPanel) ClaimDailyRewardConfirmPanel->SetActive(false);
}

void DailyReward::PopUpPanel() { StartCoroutine(PopUp()); }

Routine DailyReward::PopUp() {
  if (ClaimDailyRewardConfirmPanel) ClaimDailyRewardConfirmPanel->SetActive(true);
  co_await seconds(3.0f);
  // Tested again, since the panel may have gone during the wait.
  if (ClaimDailyRewardConfirmPanel) ClaimDailyRewardConfirmPanel->SetActive(false);
}

Tween* DailyReward::CoinTween() const { return coinmov ? coinmov->GetComponent<Tween>() : nullptr; }

RK_REGISTER_RECORD(DailyRewardInfo) {
  r.field("coins", &DailyRewardInfo::coins);
  r.field("sprite", &DailyRewardInfo::sprite);
  r.field("dayDetails", &DailyRewardInfo::dayDetails);
  r.field("rewardsTxt", &DailyRewardInfo::rewardsTxt);
}

RK_REGISTER(DailyReward) {
  r.op("DailyRewardsAdd", &DailyReward::DailyRewardsAdd);
  r.field("Instance", &DailyReward::Instance);
  r.field("canClaimReward", &DailyReward::canClaimReward);
  r.field("rewards", &DailyReward::rewards);
  r.field("maxStreakCount", &DailyReward::maxStreakCount);
  r.field("claimCooldown", &DailyReward::claimCooldown);
  r.field("claimDeadline", &DailyReward::claimDeadline);
  r.field("dailyRewardPanel", &DailyReward::dailyRewardPanel);
  r.field("ClaimbtnText", &DailyReward::ClaimbtnText);
  r.field("ClaimDailyRewardConfirmPanel", &DailyReward::ClaimDailyRewardConfirmPanel);
  r.field("ClaimRewardImg", &DailyReward::ClaimRewardImg);
  r.field("RewardsContent", &DailyReward::RewardsContent);
  r.field("claimImage", &DailyReward::claimImage);
  r.field("dayrewardcoin", &DailyReward::dayrewardcoin);
  r.field("totalcoin", &DailyReward::totalcoin);
  r.field("coinmov", &DailyReward::coinmov);
  r.field("Coins", &DailyReward::Coins);
  // Both are getters without a setter; the streak read this way passes through the limits in
  // CurrentStreak().
  r.property("CurrentStreak", [](const DailyReward& d) { return d.CurrentStreak(); });
  r.property("claiming", [](const DailyReward& d) { return d.claiming(); });
  r.op("UpdateRewardState", &DailyReward::UpdateRewardState);
  r.op("UpdateRewardUI", &DailyReward::UpdateRewardUI);
  r.op("ClaimImageActive", &DailyReward::ClaimImageActive);
  r.op("ClaimReward", &DailyReward::ClaimReward);
  r.op("ClaimRewardConfirm", &DailyReward::ClaimRewardConfirm);
  r.op("DailyRewardAddCoins", &DailyReward::DailyRewardAddCoins);
  r.op("CloseRewards", &DailyReward::CloseRewards);
  r.op("PopUpPanel", &DailyReward::PopUpPanel);
}

}  // namespace rk
