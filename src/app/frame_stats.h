#pragma once
// The desktop's frame times, for --frame-stats: each frame's busy time (work without the pacing's sleep)
// and interval (start to start), and the render scale, anti-aliasing and rate cap the frame-rate governor
// chose as they changed. Summary() is one line per figure, in milliseconds; the last line gives the second
// of the governor's last change (when it settled) and the busy and interval percentiles from then on.
#include <string>
#include <vector>

namespace rk {

class FrameStats {
 public:
  // One frame at `seconds` into the run.
  void Add(double seconds, double busy_seconds, double interval_seconds, float scale, int cap_fps,
           bool antialias_off = false);
  size_t frames() const { return busy_.size(); }
  // The p-th percentile (0..100, nearest rank) of the values, or 0 for none.
  static double Percentile(std::vector<double> values, double p);
  std::string Summary() const;

 private:
  struct Change {
    double seconds;
    float scale;
    int cap;
    bool aaOff;
    size_t frame;  // the first frame drawn so
  };
  std::vector<double> busy_, interval_;
  std::vector<Change> changes_;
};

}  // namespace rk
