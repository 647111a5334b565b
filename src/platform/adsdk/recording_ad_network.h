#pragma once
// A network for tests: it answers nothing by itself, records every call, and delivers the events a test
// hands it, at once and on the game loop's frames the test chooses.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/adsdk/ad_network.h"

namespace rk {

class RecordingAdNetwork : public AdNetwork {
 public:
  struct Call {
    std::string what;  // "initialize", "load", "show", "close", "destroy"
    uint64_t ad = 0;
    uint64_t impression = 0;
    AdFormat format = AdFormat::Banner;
    std::string unit;
    uint64_t frame = 0;
  };

  void Attach(AdEventSink* sink) override { sink_ = sink; }
  void Initialize(uint64_t frame) override;
  void Load(uint64_t ad, AdFormat format, const std::string& unit, uint64_t frame) override;
  void Show(uint64_t ad, uint64_t impression, AdFormat format, uint64_t frame) override;
  void Close(uint64_t ad, uint64_t impression, uint64_t frame) override;
  void Destroy(uint64_t ad) override;
  void Stop() override { stopped_ = true; }

  // Delivers an event (due on `e.due_frame`; 0 means the next drain).
  void Emit(AdEvent e);
  // Shorthands: the answer to the last load or show of `ad`.
  void Answer(uint64_t ad, AdEventKind kind, uint64_t impression = 0);

  const std::vector<Call>& calls() const { return calls_; }
  // The calls with this `what`, oldest first.
  std::vector<Call> CallsOf(const std::string& what) const;
  // The latest call `what` for a format, or null.
  const Call* Last(const std::string& what, AdFormat format) const;
  void ClearCalls() { calls_.clear(); }
  bool stopped() const { return stopped_; }

 private:
  AdEventSink* sink_ = nullptr;
  std::vector<Call> calls_;
  bool stopped_ = false;
};

}  // namespace rk
