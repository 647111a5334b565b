#pragma once
// The keys the game and the hosts know, by the names game code uses ("left", "a", "space", "escape").
// A key is an index into the fixed table; unknown names have no index.
#include <optional>
#include <string_view>

namespace rk {

// Number of named keys; key indices run 0..kKeyCount-1.
inline constexpr int kKeyCount = 72;

// The index of a key name ("left", "right", "up", "down", "a".."z", "0".."9", "space", "escape",
// "return", "backspace", "tab", "left shift", "right shift", "left ctrl", "right ctrl", "left alt",
// "right alt", "f1".."f12"), or nothing for an unknown name. Names are lower case, as written here.
std::optional<int> KeyIndex(std::string_view name);
std::string_view KeyName(int index);

}  // namespace rk
