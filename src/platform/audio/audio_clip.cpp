/*
 * Keeps clips in a map by name for the whole run, each behind a unique_ptr so that its address
 * stays the same as the map grows.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <map>
#include <memory>

namespace rk {
namespace {

struct ClipStore {
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> by_name;
  uint32_t next_id = 1;
};

ClipStore& store() {
  static ClipStore s;
  return s;
}

}  // namespace

const AudioClip* AudioClip::Create(std::string_view name, float length_seconds) {
  ClipStore& s = store();
  // A negative, infinite or NaN length becomes 0.
  const float length = std::isfinite(length_seconds) && length_seconds > 0.0f ? length_seconds : 0.0f;
  auto it = s.by_name.find(name);
  if (it != s.by_name.end()) {
    // Changed in place, so pointers already handed out see the new length and the id stays.
    it->second->length = length;
    return it->second.get();
  }
  auto clip = std::make_unique<AudioClip>();
  clip->name = std::string(name);
  clip->length = length;
  clip->id = s.next_id++;
  const AudioClip* out = clip.get();
  std::string key = clip->name;
  s.by_name.emplace(std::move(key), std::move(clip));
  return out;
}

const AudioClip* AudioClip::Find(std::string_view name) {
  const ClipStore& s = store();
  const auto it = s.by_name.find(name);
  return it == s.by_name.end() ? nullptr : it->second.get();
}

}  // namespace rk
