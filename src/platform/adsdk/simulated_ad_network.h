#pragma once
// A simulated ad network on its own thread (std::jthread), standing in for a real one. Requests from the
// game loop queue up as commands; the thread answers them, touching only its own data, and delivers the
// answers to the sink stamped with the frame they are due on. Every decision (fill, latency, a late,
// repeated or swapped event, failure to show, what the simulated viewer does) comes from the network's
// own seeded generator in command order, so the same requests get the same answers on the same frames:
// replays stay identical with the network on.
//
// A shown full-screen ad opens one frame after the show and pays one frame later. What happens next is the
// viewer's: the next scripted behaviour if any (Script), else, with `autoViewer`, a watch to the end (or an
// early close at `closeEarlyRate`), else nothing until the player closes it on the overlay. Watched to the
// end, a rewarded ad reports earned and then closes itself; an interstitial closes itself.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/adsdk/ad_network.h"

namespace rk {

struct SimulatedAdNetworkSettings {
  double fillRate = 1.0;      // share of loads that fill, 0..1
  int initFrames = 30;        // frames from Initialize to its completion
  int minLatencyFrames = 12;  // frames from a load to its answer, drawn in [min, max]
  int maxLatencyFrames = 30;
  double lateRate = 0.0;  // share of events held back by `lateFrames` more
  int lateFrames = 20;
  double duplicateRate = 0.0;    // share of events delivered twice
  double reorderRate = 0.0;      // share of neighbouring events of a show whose due frames swap
  double failToShowRate = 0.0;   // share of shows that fail
  double closeEarlyRate = 0.0;   // share of automatic views closed before the end
  bool autoViewer = true;        // the viewer acts by itself (headless); false: the player closes ads
  int interstitialFrames = 150;  // frames an interstitial is watched to its end
  int rewardedFrames = 300;      // frames a rewarded ad is watched to its end (earned there)
  int closeEarlyFrames = 60;     // frames after which an early close happens
  double rewardAmount = 10.0;
  std::string rewardType = "coins";
  int64_t paidValueMicros = 1500;  // the paid event's value
  std::string currency = "USD";
  uint64_t seed = 1;
};

class SimulatedAdNetwork : public AdNetwork {
 public:
  // What the viewer does with the next shown full-screen ad.
  enum class Viewer { Watch, CloseEarly, EarnTwice };

  explicit SimulatedAdNetwork(SimulatedAdNetworkSettings settings = {});
  ~SimulatedAdNetwork() override;

  void Attach(AdEventSink* sink) override;
  void Initialize(uint64_t frame) override;
  void Load(uint64_t ad, AdFormat format, const std::string& unit, uint64_t frame) override;
  void Show(uint64_t ad, uint64_t impression, AdFormat format, uint64_t frame) override;
  void Close(uint64_t ad, uint64_t impression, uint64_t frame) override;
  void Destroy(uint64_t ad) override;
  void Stop() override;
  bool AwaitAnswers(int timeout_ms) override;

  // In command order with the requests: loads from now on fill (true) or never fill (false).
  void SetFill(bool fill);
  // The next shown full-screen ad gets this viewer (queued: several scripts apply to several shows).
  void Script(Viewer viewer);

  // Commands the thread has answered (tests).
  uint64_t answered() const;
  bool running() const;

 private:
  struct Command {
    enum class Kind { Initialize, Load, Show, Close, Destroy, Fill, Script } kind = Kind::Initialize;
    uint64_t ad = 0;
    uint64_t impression = 0;
    AdFormat format = AdFormat::Banner;
    uint64_t frame = 0;
    bool flag = false;
    Viewer viewer = Viewer::Watch;
  };
  static Command Make(Command::Kind kind, uint64_t ad, uint64_t impression, AdFormat format, uint64_t frame);
  void Push(Command c);
  void Run(std::stop_token stop);
  // Thread side: only these touch the state below the line.
  void Answer(const Command& c);
  void AnswerShow(const Command& c);
  void Emit(std::vector<AdEvent>& batch, bool reorderable);
  bool Chance(double rate);
  int Latency();

  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::condition_variable idle_;
  bool busy_ = false;
  std::deque<Command> commands_;
  AdEventSink* sink_ = nullptr;
  uint64_t answered_ = 0;
  bool stopped_ = false;

  // ----- the thread's own data -----
  SimulatedAdNetworkSettings settings_;
  std::mt19937_64 rng_;
  std::deque<Viewer> scripted_;
  bool forced_no_fill_ = false;

  std::jthread thread_;  // last: joins before the members above go
};

}  // namespace rk
