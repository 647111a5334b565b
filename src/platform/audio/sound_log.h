#pragma once
// The recording back end's log of plays: the last `capacity` records, oldest first, in a ring that is sized
// once, and the source and group names held once each, so recording a play allocates nothing once the
// ring exists and every name has been seen.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace rk {

struct AudioClip;

struct PlayedSound {
  const AudioClip* clip = nullptr;
  std::string_view source;  // the source's object name
  std::string_view group;
  double game_time = 0.0;  // Time::timeAsDouble at the call, seconds
  double real_time = 0.0;  // Time::realtimeAsDouble at the call, seconds
  float volume = 0.0f;     // source volume × one-shot scale, 0..1
  bool one_shot = false;
  bool loop = false;
  bool audible = false;
  // Why not audible: "listener paused", "muted", "volume 0", "group at minimum"; empty when audible.
  const char* silent_because = "";
};

class SoundLog {
 public:
  explicit SoundLog(size_t capacity) : capacity_(capacity) {}

  // Appends a record, dropping the oldest when full. Its names are copied into the log's name table.
  void Push(PlayedSound s);
  void clear() { head_ = count_ = 0; }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // The i-th record, oldest first.
  const PlayedSound& operator[](size_t i) const { return ring_[(head_ + i) % capacity_]; }
  const PlayedSound& back() const { return (*this)[count_ - 1]; }

  class iterator {
   public:
    iterator(const SoundLog& log, size_t i) : log_(&log), i_(i) {}
    const PlayedSound& operator*() const { return (*log_)[i_]; }
    const PlayedSound* operator->() const { return &(*log_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    iterator& operator--() {
      --i_;
      return *this;
    }
    bool operator==(const iterator& o) const { return i_ == o.i_; }

   private:
    const SoundLog* log_;
    size_t i_;
  };
  iterator begin() const { return {*this, 0}; }
  iterator end() const { return {*this, count_}; }

 private:
  std::string_view Intern(std::string_view name);
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  size_t capacity_;
  std::vector<PlayedSound> ring_;
  size_t head_ = 0, count_ = 0;
  std::unordered_set<std::string, Hash, std::equal_to<>> names_;
};

}  // namespace rk
