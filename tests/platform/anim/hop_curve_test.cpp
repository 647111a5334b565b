// The hop curve: straight lines between keys, flat outside them; its keys live inside it.
#include "platform/anim/hop_curve.h"

#include <gtest/gtest.h>

namespace rk {
namespace {

TEST(HopCurve, ArchAndKeysJoinedByStraightLines) {
  const HopCurve arch = HopCurve::Arch(2.0f);
  struct Case {
    float t, value;
  } cases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 2.0f},
               {0.75f, 1.0f}, {1.0f, 0.0f}, {3.0f, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(arch.Evaluate(c.t), c.value) << "t = " << c.t;
  const HopCurve copy = arch;
  EXPECT_FLOAT_EQ(copy.Evaluate(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(HopCurve{}.Evaluate(0.5f), 0.0f) << "no keys reads 0";
  const HopCurve flat_start{{0.2f, 1.0f}, {0.2f, 3.0f}, {1.0f, 3.0f}};
  EXPECT_FLOAT_EQ(flat_start.Evaluate(0.1f), 1.0f);
  EXPECT_FLOAT_EQ(flat_start.Evaluate(0.6f), 3.0f);
}

}  // namespace
}  // namespace rk
