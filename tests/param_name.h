#pragma once
// Readable names for value-parameterised cases. A case name may hold only letters, digits and '_', so the
// case's printed form is spelled with those: "hit z -0.5 -> lane 3" becomes "hit_z_minus0_5_lane_3".
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace rk::testing {

inline std::string CaseName(const std::string& printed) {
  std::string name;
  for (size_t i = 0; i < printed.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(printed[i]);
    const bool digit_follows =
        i + 1 < printed.size() && std::isdigit(static_cast<unsigned char>(printed[i + 1]));
    if (std::isalnum(c)) {
      name += static_cast<char>(c);
    } else if (c == '-' && digit_follows) {
      if (!name.empty() && name.back() != '_') name += '_';
      name += "minus";
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  return name.empty() ? "case" : name;
}

// A name generator for INSTANTIATE_TEST_SUITE_P: the case as the test prints it (its PrintTo).
struct PrintedCaseName {
  template <class Param>
  std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
    return CaseName(::testing::PrintToString(info.param));
  }
};

// A name generator for frame-time cases: "dt_16_7ms", "dt_250ms".
struct FrameTimeCaseName {
  std::string operator()(const ::testing::TestParamInfo<double>& info) const {
    const double ms = info.param * 1000.0;
    const long tenths = static_cast<long>(ms * 10.0 + 0.5);
    std::string name = "dt_" + std::to_string(tenths / 10);
    if (tenths % 10 != 0) name += "_" + std::to_string(tenths % 10);
    return name + "ms";
  }
};

}  // namespace rk::testing
