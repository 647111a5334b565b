#pragma once
// RickShawsID: the rickshaws of the showroom. Their names form progress-store keys ("TuktukOwned"), so
// values and names never change.
#include <string>

namespace rk {

enum class RickShawsID { Tuktuk = 0, AutoRikshaw = 1, ERikshaw = 2 };

inline constexpr int kRickshawCount = 3;

// "Tuktuk", "AutoRikshaw", "ERikshaw"; "Unknown" for a value outside the three.
std::string RickShawsIDName(RickShawsID id);

}  // namespace rk
