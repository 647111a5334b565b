/*
 * Checks that a blur counts as active only while it is enabled and its intensity is above zero,
 * whether those are set directly or by name through the Registry.
 */
#include "platform/fx/radial_blur.h"

#include <gtest/gtest.h>

#include "platform/core/core_fixture.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class RadialBlurTest : public CoreTest {};

TEST_F(RadialBlurTest, EnabledFlagAndIntensityByName) {
  RadialBlur* blur = engine->CreateObject("camera")->AddComponent<RadialBlur>();
  EXPECT_TRUE(blur->active());
  blur->setEnabled(false);
  EXPECT_FALSE(blur->active());
  const TypeInfo& t = *Registry::Find("RadialBlur");
  // std::get throws if the registered field does not hold a bool, so this also fixes its type.
  EXPECT_FALSE(std::get<bool>(Registry::Get(blur, t, "isEnabled").value));
  EXPECT_TRUE(Registry::Set(blur, t, "intensity", 0.0f).ok);
  blur->setEnabled(true);
  EXPECT_FALSE(blur->active()) << "zero intensity draws nothing";
  EXPECT_TRUE(Registry::Call(*blur, "SetIntensity", std::vector<Value>{0.03f}).ok);
  EXPECT_TRUE(blur->active());
  EXPECT_FLOAT_EQ(blur->intensity, 0.03f);
}

}  // namespace
}  // namespace rk::testing
