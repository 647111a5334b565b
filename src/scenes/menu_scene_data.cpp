#include "scenes/menu_scene_data.h"

namespace rk {
namespace {
void CheckAddress(DataFields& f, std::string_view key, std::string_view url) {
  // Addresses go to the browser: web pages only, never a local file or a script.
  if (!url.starts_with("https://") && !url.starts_with("http://"))
    f.Problem(key, "must be an http:// or https:// address");
}
}  // namespace

void RewardDayData::fields(DataFields& f) {
  f.Int("coins", coins, "coins", 0, 100000);
  f.String("dayDetails", dayDetails);
  f.String("rewardsTxt", rewardsTxt);
}

void OpponentData::fields(DataFields& f) {
  f.String("name", name, true);
  f.String("sprite", sprite);
}

void RickshawData::fields(DataFields& f) {
  f.Int("Price", Price, "coins", 0, 1000000);
  f.Bool("isFree", isFree);
  f.Number("Speed", Speed, "percent", 0, 100);
  f.Number("Grip", Grip, "percent", 0, 100);
  f.Number("brake", brake, "percent", 0, 100);
  f.Number("Accelration", Accelration, "percent", 0, 100);
}

void MenuSceneData::fields(DataFields& f) {
  // The daily cycle has seven days: one reward for each.
  f.List("rewards", rewards, 7, 7);
  // The race search draws one of three opponents.
  f.List("opponents", opponents, 3, 3);
  f.String("rateUrl", rateUrl);
  f.String("moreGamesUrl", moreGamesUrl);
  f.Int("careerLevels", careerLevels, "levels", 1, 10);
  // One entry per rickshaw of the showroom, in the order of their identifiers.
  f.List("rickshaws", rickshaws, 3, 3);
  f.Number("turntableSpeed", turntableSpeed, "degrees/s", -360, 360);
  CheckAddress(f, "rateUrl", rateUrl);
  CheckAddress(f, "moreGamesUrl", moreGamesUrl);
}

}  // namespace rk
