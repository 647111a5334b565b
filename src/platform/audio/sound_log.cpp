/*
 * A ring of records whose names are views into a node-based set, so they stay valid when the set
 * grows and after clear().
 */
#include "platform/audio/sound_log.h"

namespace rk {

std::string_view SoundLog::Intern(std::string_view name) {
  auto it = names_.find(name);
  if (it == names_.end()) it = names_.emplace(name).first;
  return *it;
}

void SoundLog::Push(PlayedSound s) {
  if (capacity_ == 0) return;
  if (ring_.empty()) ring_.resize(capacity_);
  s.source = Intern(s.source);
  s.group = Intern(s.group);
  if (count_ < capacity_) {
    ring_[(head_ + count_) % capacity_] = s;
    ++count_;
  } else {
    // When full, the oldest slot takes the newest record.
    ring_[head_] = s;
    head_ = (head_ + 1) % capacity_;
  }
}

}  // namespace rk
