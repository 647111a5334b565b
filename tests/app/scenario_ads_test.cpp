// The ad commands of the scenario language: what parses, and the messages for what does not.
#include <gtest/gtest.h>

#include <string>

#include "app/scenario_parser.h"

namespace rk::scenario {
namespace {

// Each case feeds Parse a single command and looks at which side of the returned variant is
// filled: a Script holding the typed command, or a ParseError with message and line. Nothing is
// run, so no game or ad network is needed. Both tests assert the variant's side before reading it.
TEST(ScenarioAds, ParsesTheAdCommands) {
  const struct {
    const char* text;
    Command command;
  } cases[] = {
      {"ads fill false", AdsCommand{AdsCommand::Kind::Fill, false}},
      {"ads fill true", AdsCommand{AdsCommand::Kind::Fill, true}},
      {"ads watch", AdsCommand{AdsCommand::Kind::Watch, true}},
      {"ads close", AdsCommand{AdsCommand::Kind::Close, true}},
      {"ads earn twice", AdsCommand{AdsCommand::Kind::EarnTwice, true}},
      {"expect ad banner shown", ExpectAd{"banner"}},
      {"expect ad native shown", ExpectAd{"native"}},
      {"expect ad interstitial shown", ExpectAd{"interstitial"}},
      {"expect ad rewarded shown", ExpectAd{"rewarded"}},
  };
  for (const auto& c : cases) {
    auto parsed = Parse(c.text);
    // The streamed text is evaluated only when the assertion fails, which is when the variant
    // really holds a ParseError.
    ASSERT_TRUE(std::holds_alternative<Script>(parsed))
        << c.text << ": " << std::get<ParseError>(parsed).message;
    // Comparing the whole command checks both its type and its fields. The flag varies only for
    // fill; the other ads commands carry true.
    EXPECT_EQ(std::get<Script>(parsed).lines.at(0).command, c.command) << c.text;
  }
}

TEST(ScenarioAds, NamesWhatIsWrong) {
  // Messages are matched in full. A bare "ads" lists the choices, while "ads skip" adds the word
  // it got.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"ads", "ads needs fill true|false, watch, close or earn twice"},
      {"ads fill", "ads fill needs true or false"},
      {"ads fill maybe", "ads fill needs true or false"},
      {"ads earn once", "ads earn needs 'twice'"},
      {"ads watch now", "ads watch: extra argument \"now\""},
      {"ads skip", "ads needs fill true|false, watch, close or earn twice, got \"skip\""},
      {"expect ad banner", "expect ad needs banner|native|interstitial|rewarded shown"},
      {"expect ad video shown", "expect ad needs banner|native|interstitial|rewarded shown, got \"video\""},
  };
  for (const auto& c : cases) {
    auto parsed = Parse(c.text);
    ASSERT_TRUE(std::holds_alternative<ParseError>(parsed)) << c.text;
    EXPECT_EQ(std::get<ParseError>(parsed).message, c.message) << c.text;
    // Lines count from 1, not 0.
    EXPECT_EQ(std::get<ParseError>(parsed).line, 1) << c.text;
  }
}

}  // namespace
}  // namespace rk::scenario
