/*
 * Converts colours to and from hex text. Formatting always writes alpha, and parsing accepts text
 * with or without it.
 */
#include "platform/ui/rgba.h"

#include <algorithm>
#include <cmath>

namespace rk {
namespace {

int Byte(float channel) {
  if (!std::isfinite(channel)) return 0;
  // Rounds to nearest: 0.5 becomes 127.5, then 128, written as "80".
  return static_cast<int>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string FormatRgba(const Rgba& c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float channel : {c.r, c.g, c.b, c.a}) {
    const int v = Byte(channel);
    out += kHex[v >> 4];
    out += kHex[v & 15];
  }
  return out;
}

std::optional<Rgba> ParseRgba(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  // Alpha starts at 1, so six-digit text, which fills only three channels, comes out opaque.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Runs three times for 7 characters and four for 9, so both digits of each pair are in bounds.
  for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    const int hi = HexDigit(text[1 + i * 2]);
    const int lo = HexDigit(text[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace rk
