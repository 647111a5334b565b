/*
 * Keeps one busy time and one interval per frame and turns them into a text report. Add appends to
 * both vectors, and notes a change only when the scale, cap or anti-aliasing differs from the last
 * one noted. Summary takes its percentiles first over the whole run, then over the frames from the
 * last noted change on.
 */
#include "app/frame_stats.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace rk {

void FrameStats::Add(double seconds, double busy_seconds, double interval_seconds, float scale, int cap_fps,
                     bool antialias_off) {
  // The first call finds the list empty and notes its settings, so there is a change as soon as
  // there is a frame. busy_.size() is read before the push below, which makes it this frame's own
  // index.
  if (changes_.empty() || changes_.back().scale != scale || changes_.back().cap != cap_fps ||
      changes_.back().aaOff != antialias_off)
    changes_.push_back({seconds, scale, cap_fps, antialias_off, busy_.size()});
  busy_.push_back(busy_seconds);
  interval_.push_back(interval_seconds);
}

double FrameStats::Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  // Nearest rank: for p 50 of 5 values, 2.5 rounds up to rank 3, index 2. For p 0 the rank is 0,
  // lifted to 1 below so that the subtraction cannot wrap.
  const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size()));
  const size_t i = static_cast<size_t>(std::max(1.0, rank)) - 1;
  return values[std::min(i, values.size() - 1)];
}

std::string FrameStats::Summary() const {
  const auto ms = [](const std::vector<double>& v, double p) { return Percentile(v, p) * 1000.0; };
  std::string out = fmt::format("frame-stats: {} frames\n", busy_.size());
  out += fmt::format("frame-stats: busy ms p50 {:.2f} p90 {:.2f} p99 {:.2f} max {:.2f}\n", ms(busy_, 50),
                     ms(busy_, 90), ms(busy_, 99), ms(busy_, 100));
  out += fmt::format("frame-stats: interval ms p50 {:.2f} p90 {:.2f} p99 {:.2f} max {:.2f}\n",
                     ms(interval_, 50), ms(interval_, 90), ms(interval_, 99), ms(interval_, 100));
  out += "frame-stats: render scale / cap over time:";
  for (const Change& c : changes_)
    out += fmt::format(" {:.1f}s {:.2f}{}{}", c.seconds, c.scale, c.aaOff ? " no-aa" : "",
                       c.cap > 0 ? fmt::format("@{}fps", c.cap) : "");
  out += "\n";
  if (!changes_.empty()) {
    // The index fits both vectors because Add grows them together, and the frame that made the
    // change is in the range, so neither copy is empty.
    const auto from = static_cast<std::ptrdiff_t>(changes_.back().frame);
    const std::vector<double> busy(busy_.begin() + from, busy_.end());
    const std::vector<double> interval(interval_.begin() + from, interval_.end());
    out += fmt::format(
        "frame-stats: settled at {:.1f}s; after: {} frames, busy ms p50 {:.2f} p99 {:.2f}, interval ms p50 "
        "{:.2f} p99 {:.2f}\n",
        changes_.back().seconds, busy.size(), ms(busy, 50), ms(busy, 99), ms(interval, 50), ms(interval, 99));
  }
  return out;
}

}  // namespace rk
