#pragma once
// A sound by name and its length. Clips live in an app-wide registry for the whole run, so a pointer to
// one never dangles; the samples themselves are the audio back end's business (it looks clips up by name
// or id). By name (fields, scenarios) a clip reads and writes as its name; "" is no clip.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/field_codec.h"

namespace rk {

struct AudioClip {
  std::string name;
  float length = 0.0f;  // seconds
  uint32_t id = 0;      // 1, 2, ... in creation order

  // Registers the clip, or updates the length of the one of that name; the same pointer either way.
  static const AudioClip* Create(std::string_view name, float length_seconds);
  static const AudioClip* Find(std::string_view name);
};

template <>
struct FieldCodec<const AudioClip*> {
  static constexpr ValueKind kind = ValueKind::String;
  static constexpr bool writable = true;
  static Value Get(const AudioClip* c) { return c ? c->name : std::string(); }
  static bool Set(const AudioClip*& f, const Value& v) {
    const auto* s = std::get_if<std::string>(&v);
    if (!s) return false;
    if (s->empty()) return f = nullptr, true;
    const AudioClip* c = AudioClip::Find(*s);
    if (!c) return false;
    f = c;
    return true;
  }
};

}  // namespace rk
