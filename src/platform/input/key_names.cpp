/*
 * Translates key names to indices and back through one constant table, in which the place of a
 * name is its index.
 */
#include "platform/input/key_names.h"

#include <array>

namespace rk {
namespace {

// Reordering entries changes the index of a key. A name too many does not compile, while one too
// few leaves an empty name at the end.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "left",   "right",      "up",          "down",      "space",      "escape",   "return",    "backspace",
    "tab",    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt", "a",
    "b",      "c",          "d",           "e",         "f",          "g",        "h",         "i",
    "j",      "k",          "l",           "m",         "n",          "o",        "p",         "q",
    "r",      "s",          "t",           "u",         "v",          "w",        "x",         "y",
    "z",      "0",          "1",           "2",         "3",          "4",        "5",         "6",
    "7",      "8",          "9",           "f1",        "f2",         "f3",       "f4",        "f5",
    "f6",     "f7",         "f8",          "f9",        "f10",        "f11",      "f12",       "enter",
    "delete", "home",       "end",         "page up",   "page down",  "insert",   "minus",     "equals",
};

}  // namespace

std::optional<int> KeyIndex(std::string_view name) {
  // Exact comparison in table order: "right" gives 1, "Right" gives nothing, and "return" and
  // "enter" are two different keys.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i);
  return std::nullopt;
}

std::string_view KeyName(int index) {
  // An index outside the table gives an empty view.
  if (index < 0 || index >= kKeyCount) return {};
  return kNames[static_cast<size_t>(index)];
}

}  // namespace rk
