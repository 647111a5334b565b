// The scenario commands that drive the simulated ad network and check what it showed:
//   ads fill true|false     loads from now on fill, or never fill
//   ads watch               the next full-screen or rewarded ad is watched to the end
//   ads close               the full-screen ad on screen is closed now, else the next one is closed early
//   ads earn twice          the next rewarded ad reports its reward twice, then closes
//   expect ad banner|native|interstitial|rewarded shown
// Banners count as shown while they are visible; full-screen and rewarded ads once one has opened.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rk::scenario {

struct AdsCommand {
  enum class Kind { Fill, Watch, Close, EarnTwice };
  Kind kind = Kind::Watch;
  bool fill = true;
  bool operator==(const AdsCommand&) const = default;
};

struct ExpectAd {
  std::string placement;  // banner, native, interstitial or rewarded
  bool operator==(const ExpectAd&) const = default;
};

// The words after "ads" / after "expect ad": the command, or what is wrong with them.
std::variant<AdsCommand, std::string> ParseAdsWords(const std::vector<std::string>& words);
std::variant<ExpectAd, std::string> ParseExpectAdWords(const std::vector<std::string>& words);

// Empty when it ran (or holds); else the problem (no simulated network) or the failed expectation.
std::string RunAds(const AdsCommand& command);
std::string CheckAd(const ExpectAd& expect);

}  // namespace rk::scenario
