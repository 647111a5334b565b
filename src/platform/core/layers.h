#pragma once
// The layers (0..31) objects sit on in the game's scenes, named once. Ray casts and cameras select layers
// by mask: bit N stands for layer N.

namespace rk::layers {

inline constexpr int kDefault = 0;
inline constexpr int kTraffic = 8;  // traffic, construction areas, trains: what the look-ahead rays see
inline constexpr int kPlayer = 9;   // the player's rickshaw
inline constexpr int kMapVolume = 10;   // the open map's trigger volumes (stops, coins, lights, zones)
inline constexpr int kSeat = 11;        // the rickshaw's seat volume, which passengers walk into
inline constexpr int kPedestrian = 12;  // people on the pavements
inline constexpr int kMinimap = 13;     // drawn only by the minimap (guidance lines, the rickshaw's marker)

inline constexpr int kAllMask = -1;
constexpr int Mask(int layer) { return 1 << layer; }

}  // namespace rk::layers
