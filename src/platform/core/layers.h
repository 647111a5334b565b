#pragma once
// The layers (0..31) objects sit on in the game's scenes, named once. Ray casts and cameras select layers
// by mask: bit N stands for layer N.

namespace rk::layers {

inline constexpr int kDefault = 0;
inline constexpr int kTraffic = 8;  // traffic, construction areas, trains: what the look-ahead rays see
inline constexpr int kPlayer = 9;   // the player's rickshaw

inline constexpr int kAllMask = -1;
constexpr int Mask(int layer) { return 1 << layer; }

}  // namespace rk::layers
