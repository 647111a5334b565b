// What the soaks rely on to report a broken invariant: a malformed option stops the run, the generator
// repeats for a seed, a range check catches what is not a number, the first failure is the one kept, and
// a copy parked twice is found.
#include "support/soak_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace rk::support {
namespace {

TEST(SoakArg, ReadsAWholeNumberAndRefusesAnythingElse) {
  const struct {
    std::vector<std::string> args;
    bool ok;
    double value;  // after the call, from 1.5
  } cases[] = {
      {{"soak"}, true, 1.5},
      {{"soak", "--minutes"}, true, 1.5},  // no value after it: left as it was
      {{"soak", "--minutes", "20"}, true, 20.0},
      {{"soak", "--seed", "3", "--minutes", "0.25"}, true, 0.25},
      {{"soak", "--minutes", "2O"}, false, 2.0},
      {{"soak", "--minutes", "twenty"}, false, 1.5},
      {{"soak", "--minutes", ""}, false, 1.5},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // The pointers borrow the strings of c.args, which outlive the call. SoakArg only reads the
    // words, so the const_cast is harmless, and it stops at argc, so no null pointer has to end
    // the list.
    std::vector<char*> argv;
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    double value = 1.5;
    EXPECT_EQ(SoakArg(static_cast<int>(argv.size()), argv.data(), "--minutes", &value), c.ok);
    // A refused value is not compared, because it may have been overwritten: for "2O" from_chars
    // stores 2 before the whole-word test fails, while for "twenty" it stores nothing and 1.5
    // stays.
    if (c.ok) EXPECT_EQ(value, c.value);
  }
}

TEST(SoakRng, RepeatsForASeedAndStaysInItsRanges) {
  SoakRng a(7), b(7), other(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const double x = a.Unit();
    EXPECT_EQ(x, b.Unit());
    differs = differs || x != other.Unit();
    ASSERT_GE(x, 0.0);
    ASSERT_LT(x, 1.0);
    // Range adds the truncated Unit() * 9 to 2, so the results run from 2 to 10.
    const int r = a.Range(2, 11);
    // Range uses up one draw, so b must make the same call to stay in step with a; without it the
    // next EXPECT_EQ would compare different places in the sequence.
    b.Range(2, 11);
    ASSERT_GE(r, 2);
    ASSERT_LT(r, 11);
  }
  EXPECT_TRUE(differs) << "another seed, another sequence";
}

// frame_ is protected, so a derived class has to advance it, as a soak's own checker does in
// AfterFrame.
class Checker : public InvariantChecker {
 public:
  void Frame() { ++frame_; }
};

TEST(InvariantChecker, WithinHoldsTheBoundsAndNothingElse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double value, lo, hi;
    bool within;
  } cases[] = {
      {0.0, 0.0, 100.0, true},    {100.0, 0.0, 100.0, true}, {-0.001, 0.0, 100.0, false},
      {100.5, 0.0, 100.0, false}, {nan, 0.0, 100.0, false},  {inf, 0.0, 100.0, false},
      {5.0, 0.0, inf, true},      {-inf, -5.0, 5.0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " in [" + std::to_string(c.lo) + ", " + std::to_string(c.hi) +
                 "]");
    // A new checker for each case, since a failure stays once set and would make failed() true for
    // the cases after it.
    Checker checks;
    EXPECT_EQ(checks.Within("fuel", c.value, c.lo, c.hi), c.within);
    EXPECT_EQ(checks.failed(), !c.within);
    if (!c.within)
      EXPECT_NE(checks.failure.find("fuel " + std::to_string(c.value) + " outside"), std::string::npos);
  }
}

TEST(InvariantChecker, KeepsTheFirstFailureNamingItsFrame) {
  Checker checks;
  checks.Frame();
  checks.Frame();
  checks.Fail("a copy parked twice");
  checks.Frame();
  checks.Fail("later");
  // rfind from position 0 matches only at the start of the text. The number is 2 because Fail
  // builds the text when called, before the third Frame(); the game time is left open.
  EXPECT_EQ(checks.failure.rfind("frame 2 (game time ", 0), 0u) << checks.failure;
  EXPECT_NE(checks.failure.find(" s): a copy parked twice"), std::string::npos) << checks.failure;
  EXPECT_EQ(checks.failure.find("later"), std::string::npos);
  EXPECT_EQ(SoakStatus(checks), 1);
  EXPECT_EQ(SoakStatus(Checker{}), 0);
}

TEST(ParkedTwice, FindsOneCopyStandingTwiceInAKind) {
  Engine engine;
  GameObject* a = engine.CreateObject("a");
  GameObject* b = engine.CreateObject("b");
  const struct {
    const char* name;
    std::vector<GameObject*> parked;
    bool twice;
  } cases[] = {
      {"none", {}, false},       {"one", {a}, false},        {"two", {a, b}, false},
      {"a twice", {a, a}, true}, {"apart", {a, b, a}, true}, {"empty slots", {nullptr, nullptr}, false},
  };
  // The pairs need not be adjacent: {a, b, a} is found at slots 0 and 2. Two empty slots compare
  // equal too, but ParkedTwice skips null.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    poolObject kind;
    for (GameObject* o : c.parked) kind.storage.emplace_back(o);
    EXPECT_EQ(ParkedTwice(kind), c.twice);
  }
}

}  // namespace
}  // namespace rk::support
