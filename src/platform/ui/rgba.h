#pragma once
// A colour with alpha, each channel 0..1; FromBytes takes 0..255 bytes.
// By name (fields, scenarios, dumps) a colour reads and writes as "#RRGGBBAA" ("#RRGGBB" is opaque).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/field_codec.h"

namespace rk {

struct Rgba {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  static constexpr Rgba FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Rgba White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Rgba Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Rgba Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  bool operator==(const Rgba&) const = default;
};

// "#RRGGBBAA", each channel clamped to 0..1 and rounded to a byte.
std::string FormatRgba(const Rgba& c);
// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case); nothing for anything else.
std::optional<Rgba> ParseRgba(std::string_view text);

template <>
struct FieldCodec<Rgba> {
  static constexpr ValueKind kind = ValueKind::String;
  static constexpr bool writable = true;
  static Value Get(const Rgba& c) { return FormatRgba(c); }
  static bool Set(Rgba& f, const Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return false;
    const auto c = ParseRgba(*s);
    if (!c) return false;
    f = *c;
    return true;
  }
};

}  // namespace rk
