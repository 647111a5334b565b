/*
 * Turns the words of an ads or expect ad line into a small command value, and later runs that
 * value against the live ad SDK. Parsing touches no game state and returns either the value or an
 * error text, so a bad line can be reported before anything runs. Running looks the SDK up afresh
 * on each call, then steers the simulated network or reads the SDK's display counts. An empty
 * string from the run functions means success.
 */
#include "app/scenario_ads.h"

#include <fmt/format.h>

#include "platform/adsdk/ad_sdk.h"
#include "platform/adsdk/simulated_ad_network.h"

namespace rk::scenario {
namespace {

constexpr const char* kAdsUsage = "ads needs fill true|false, watch, close or earn twice";
constexpr const char* kExpectUsage = "expect ad needs banner|native|interstitial|rewarded shown";

// Null both when no SDK is current and when its network is another implementation, since a pointer
// dynamic_cast gives null on a type mismatch. RunAds reports either case with one message.
SimulatedAdNetwork* Simulated() {
  AdSdk* sdk = AdSdk::current();
  return sdk ? dynamic_cast<SimulatedAdNetwork*>(&sdk->network()) : nullptr;
}

}  // namespace

std::variant<AdsCommand, std::string> ParseAdsWords(const std::vector<std::string>& words) {
  if (words.empty()) return std::string(kAdsUsage);
  const std::string& w = words[0];
  if (w == "fill") {
    if (words.size() != 2 || (words[1] != "true" && words[1] != "false"))
      return std::string("ads fill needs true or false");
    return AdsCommand{AdsCommand::Kind::Fill, words[1] == "true"};
  }
  if (w == "earn") {
    if (words.size() != 2 || words[1] != "twice") return std::string("ads earn needs 'twice'");
    return AdsCommand{AdsCommand::Kind::EarnTwice, true};
  }
  if ((w == "watch" || w == "close") && words.size() == 1)
    return AdsCommand{w == "watch" ? AdsCommand::Kind::Watch : AdsCommand::Kind::Close, true};
  // The one-word forms have returned above, so at least two words are left here and words[1]
  // exists.
  if (w == "watch" || w == "close") return fmt::format("ads {}: extra argument \"{}\"", w, words[1]);
  return fmt::format("{}, got \"{}\"", kAdsUsage, w);
}

std::variant<ExpectAd, std::string> ParseExpectAdWords(const std::vector<std::string>& words) {
  if (words.size() != 2 || words[1] != "shown") return std::string(kExpectUsage);
  const std::string& p = words[0];
  if (p != "banner" && p != "native" && p != "interstitial" && p != "rewarded")
    return fmt::format("{}, got \"{}\"", kExpectUsage, p);
  return ExpectAd{p};
}

std::string RunAds(const AdsCommand& command) {
  SimulatedAdNetwork* net = Simulated();
  if (!net) return "ads: the game runs no simulated ad network";
  switch (command.kind) {
    case AdsCommand::Kind::Fill:
      net->SetFill(command.fill);
      break;
    case AdsCommand::Kind::Watch:
      net->Script(SimulatedAdNetwork::Viewer::Watch);
      break;
    case AdsCommand::Kind::Close:
      // sdk needs no null test: Simulated() has just found its network through the same current()
      // call.
      if (AdSdk* sdk = AdSdk::current(); sdk->fullScreenShowing())
        sdk->CloseFullScreen();
      else
        net->Script(SimulatedAdNetwork::Viewer::CloseEarly);
      break;
    case AdsCommand::Kind::EarnTwice:
      net->Script(SimulatedAdNetwork::Viewer::EarnTwice);
      break;
  }
  return {};
}

std::string CheckAd(const ExpectAd& expect) {
  const AdSdk* sdk = AdSdk::current();
  if (!sdk) return "expect ad: the game runs no ad SDK";
  bool shown = false;
  // A placement matching none of the four names leaves shown false and so fails the expectation.
  if (expect.placement == "banner") shown = sdk->visibleBanners(AdFormat::Banner) > 0;
  if (expect.placement == "native") shown = sdk->visibleBanners(AdFormat::MediumRectangle) > 0;
  if (expect.placement == "interstitial") shown = sdk->shownCount(AdFormat::Interstitial) > 0;
  if (expect.placement == "rewarded") shown = sdk->shownCount(AdFormat::Rewarded) > 0;
  if (shown) return {};
  const bool banner = expect.placement == "banner" || expect.placement == "native";
  return fmt::format("expected the {} ad {}", expect.placement,
                     banner ? "to be on screen" : "to have been shown");
}

}  // namespace rk::scenario
