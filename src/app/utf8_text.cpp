/*
 * Walks byte strings one UTF-8 sequence at a time: SequenceLength judges the front of the view,
 * and both the validity check and the marking strip what it measured until nothing is left. The
 * hex pair works on bare bytes without looking at their encoding, so it also carries text that is
 * not UTF-8.
 */
#include "app/utf8_text.h"

#include <cstdint>

namespace rk {
namespace {

// Length of the well-formed UTF-8 sequence at the start of `text`, or 0 when it is not one.
size_t SequenceLength(std::string_view text) {
  const auto byte = [&text](size_t i) { return static_cast<uint8_t>(text[i]); };
  // Byte 0 is read without a size check, so `text` must not be empty; both loops that call this
  // test empty() first.
  const uint8_t lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  uint8_t low = 0x80, high = 0xBF;  // the range of the second byte
  // 0xC0 and 0xC1 could only start overlong forms, so they fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return 0;
  }
  // The size test comes first and keeps byte(1) inside the view: a trailing E2 82 needs 3 bytes,
  // has 2, and gives 0.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

constexpr char kHexDigits[] = "0123456789abcdef";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    const size_t n = SequenceLength(text);
    if (n == 0) return false;
    text.remove_prefix(n);
  }
  return true;
}

std::string MarkInvalidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    size_t n = SequenceLength(text);
    // One byte is marked and decoding restarts at the next, so E2 82 41 becomes "\xE2\x82A".
    if (n == 0) {
      static constexpr char kUpper[] = "0123456789ABCDEF";
      const auto b = static_cast<uint8_t>(text[0]);
      out += "\\x";
      out += kUpper[b >> 4];
      out += kUpper[b & 0xF];
      n = 1;
    } else {
      out.append(text.substr(0, n));
    }
    text.remove_prefix(n);
  }
  return out;
}

std::string HexBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    out += kHexDigits[b >> 4];
    out += kHexDigits[b & 0xF];
  }
  return out;
}

std::optional<std::string> FromHexBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
    // One bad digit rejects the whole input; "4a" gives 4 * 16 + 10 = 74.
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
  }
  return out;
}

}  // namespace rk
