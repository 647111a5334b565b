// The timed sequences the game's rules start by name (buttons, animation events, timelines, delayed calls)
// are operations of their components, spelled as the rules spell them, with the arguments they take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/registry.h"

namespace rk {
namespace {

struct NamedSequence {
  const char* type;
  const char* operation;
  size_t arguments;
};

TEST(TimedSequencesByName, EachIsAnOperationOfItsComponentWithItsArguments) {
  const std::vector<NamedSequence> sequences = {
      {"LevelSelection", "ShowInter", 1},       {"DailyReward", "DailyRewardsAdd", 0},
      {"GameplayManger", "FuelRefilling", 0},   {"GameplayManger", "FinsihRepairing", 0},
      {"GameplayManger", "Startrepairwait", 0}, {"GameplayManger", "PassngerCounter", 0},
      {"GameplayManger", "StartKillEngine", 0}, {"InterstitalAdsLevelWin", "ShowcompleteAdsAfterLevelWin", 0},
      {"NativeCp", "CpBannerActive", 0},        {"BannerCp", "CpBannerActive", 0},
  };
  for (const NamedSequence& s : sequences) {
    SCOPED_TRACE(std::string(s.type) + "." + s.operation);
    const TypeInfo* type = Registry::Find(s.type);
    ASSERT_NE(type, nullptr);
    const OperationInfo* op = type->FindOperation(s.operation);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->params.size(), s.arguments);
  }
}

}  // namespace
}  // namespace rk
