#pragma once
// Store keys and strings are bytes: a damaged store can hand back text that is not UTF-8, which JSON cannot
// carry. These helpers check it and turn such bytes into a form JSON can hold.
#include <optional>
#include <string>
#include <string_view>

namespace rk {

// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// `text` with every byte that is not part of a well-formed UTF-8 sequence written as "\xNN" (upper-case
// hex), for reading by people; valid text comes back unchanged.
std::string MarkInvalidUtf8(std::string_view text);

// Every byte as two lower-case hex digits, and back; nullopt for an odd length or a non-hex digit.
std::string HexBytes(std::string_view bytes);
std::optional<std::string> FromHexBytes(std::string_view hex);

}  // namespace rk
