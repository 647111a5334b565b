/*
 * Buffers ad events between threads and releases them by frame. The mutex covers the queue and the
 * two counters; the list of closed impressions is touched without it, so Drain and CloseImpression
 * must both run on the game loop.
 */
#include "platform/adsdk/ad_dispatcher.h"

#include <algorithm>

namespace rk {
namespace {
// Closed impressions remembered for dropping their stragglers; older ones are forgotten.
constexpr size_t kClosedKept = 32;
}  // namespace

void AdDispatcher::Deliver(AdEvent event) {
  std::lock_guard lock(mutex_);
  // Sequence 0 means not yet numbered; a number that is already set is kept.
  if (event.sequence == 0) event.sequence = next_sequence_++;
  queue_.push_back(std::move(event));
}

bool AdDispatcher::Cancelled(const AdEvent& e) const {
  if (e.impression == 0 || e.kind == AdEventKind::Closed) return false;
  // A close on frame 20 drops an event due on 21 but keeps one due on 20.
  for (const ClosedImpression& c : closed_)
    if (c.impression == e.impression && e.due_frame > c.frame) return true;
  return false;
}

void AdDispatcher::Drain(uint64_t frame, std::vector<AdEvent>& out) {
  out.clear();
  {
    std::lock_guard lock(mutex_);
    // Events not yet due gather at the front in their old order; the tail from due onward is moved
    // out and erased.
    auto due = std::stable_partition(queue_.begin(), queue_.end(),
                                     [frame](const AdEvent& e) { return e.due_frame > frame; });
    for (auto it = due; it != queue_.end(); ++it) {
      if (it->due_frame != 0 && it->due_frame < frame) ++late_;
      out.push_back(std::move(*it));
    }
    queue_.erase(due, queue_.end());
  }
  std::erase_if(out, [this](const AdEvent& e) { return Cancelled(e); });
  std::sort(out.begin(), out.end(), [](const AdEvent& a, const AdEvent& b) {
    return a.due_frame != b.due_frame ? a.due_frame < b.due_frame : a.sequence < b.sequence;
  });
}

void AdDispatcher::CloseImpression(uint64_t impression, uint64_t frame) {
  closed_.push_back({impression, frame});
  if (closed_.size() > kClosedKept) closed_.erase(closed_.begin());
}

void AdDispatcher::Clear() {
  std::lock_guard lock(mutex_);
  queue_.clear();
}

size_t AdDispatcher::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

uint64_t AdDispatcher::lateEvents() const {
  std::lock_guard lock(mutex_);
  return late_;
}

}  // namespace rk
