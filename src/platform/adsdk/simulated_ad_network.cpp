/*
 * Answers ad requests on a worker thread with events stamped for future frames. Request methods
 * queue commands under mutex_; Run takes them one at a time, Answer and AnswerShow work out the
 * events, and Emit applies lateness, swaps and repeats before delivering them. The mutex guards
 * the queue, the sink and the progress flags, while the settings, generator and scripts belong to
 * the worker. Changes to fill or viewer therefore travel through the same queue as the requests.
 */
#include "platform/adsdk/simulated_ad_network.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

namespace rk {

// The thread may run before the constructor returns. thread_ is declared last, so the settings,
// the generator and the queue are ready by then.
SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdNetworkSettings settings)
    : settings_(std::move(settings)),
      rng_(settings_.seed),
      thread_([this](std::stop_token stop) { Run(stop); }) {}

SimulatedAdNetwork::~SimulatedAdNetwork() { Stop(); }

void SimulatedAdNetwork::Attach(AdEventSink* sink) {
  std::lock_guard lock(mutex_);
  sink_ = sink;
}

void SimulatedAdNetwork::Push(Command c) {
  {
    std::lock_guard lock(mutex_);
    // Requests made after Stop are dropped, which keeps the queue empty while the worker shuts
    // down.
    if (stopped_) return;
    commands_.push_back(std::move(c));
  }
  wake_.notify_one();
}

SimulatedAdNetwork::Command SimulatedAdNetwork::Make(Command::Kind kind, uint64_t ad, uint64_t impression,
                                                     AdFormat format, uint64_t frame) {
  Command c;
  c.kind = kind;
  c.ad = ad;
  c.impression = impression;
  c.format = format;
  c.frame = frame;
  return c;
}

void SimulatedAdNetwork::Initialize(uint64_t frame) {
  Push(Make(Command::Kind::Initialize, 0, 0, {}, frame));
}

void SimulatedAdNetwork::Load(uint64_t ad, AdFormat format, const std::string&, uint64_t frame) {
  Push(Make(Command::Kind::Load, ad, 0, format, frame));
}

void SimulatedAdNetwork::Show(uint64_t ad, uint64_t impression, AdFormat format, uint64_t frame) {
  Push(Make(Command::Kind::Show, ad, impression, format, frame));
}

void SimulatedAdNetwork::Close(uint64_t ad, uint64_t impression, uint64_t frame) {
  Push(Make(Command::Kind::Close, ad, impression, {}, frame));
}

void SimulatedAdNetwork::Destroy(uint64_t ad) { Push(Make(Command::Kind::Destroy, ad, 0, {}, 0)); }

// Queued rather than set directly, so it applies in call order: in Load, SetFill(false), Load,
// just the second load is forced to fail.
void SimulatedAdNetwork::SetFill(bool fill) {
  Command c = Make(Command::Kind::Fill, 0, 0, {}, 0);
  c.flag = fill;
  Push(c);
}

void SimulatedAdNetwork::Script(Viewer viewer) {
  Command c = Make(Command::Kind::Script, 0, 0, {}, 0);
  c.viewer = viewer;
  Push(c);
}

void SimulatedAdNetwork::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Cleared before the stop request because the wait in Run still returns true while commands
    // remain, and they would be answered first.
    commands_.clear();
  }
  thread_.request_stop();
  // A thread cannot join itself, so a call from the worker leaves the join to a later call. The
  // joinable test lets the destructor call Stop again.
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

uint64_t SimulatedAdNetwork::answered() const {
  std::lock_guard lock(mutex_);
  return answered_;
}

bool SimulatedAdNetwork::running() const { return thread_.joinable(); }

void SimulatedAdNetwork::Run(std::stop_token stop) {
  while (true) {
    Command c;
    {
      std::unique_lock lock(mutex_);
      if (!wake_.wait(lock, stop, [this] { return !commands_.empty(); })) return;
      c = std::move(commands_.front());
      commands_.pop_front();
      // Set under the same lock as the pop; otherwise AwaitAnswers could see an empty queue while
      // this command is still being answered.
      busy_ = true;
    }
    // Runs unlocked, since Emit takes mutex_ itself and would deadlock if it were held here.
    Answer(c);
    {
      std::lock_guard lock(mutex_);
      ++answered_;
      busy_ = false;
    }
    idle_.notify_all();
  }
}

// True once the queue is empty and the worker idle, or after a stop; false if the timeout passes
// first.
bool SimulatedAdNetwork::AwaitAnswers(int timeout_ms) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                        [this] { return stopped_ || (commands_.empty() && !busy_); });
}

bool SimulatedAdNetwork::Chance(double rate) {
  // A zero rate draws no number, so raising a rate from zero shifts the random results that follow
  // it.
  if (rate <= 0.0) return false;
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < rate;
}

int SimulatedAdNetwork::Latency() {
  const int lo = std::max(1, settings_.minLatencyFrames);
  // The distribution needs lo <= hi: a minimum of 12 with a maximum of 5 gives 12.
  const int hi = std::max(lo, settings_.maxLatencyFrames);
  return std::uniform_int_distribution<int>(lo, hi)(rng_);
}

void SimulatedAdNetwork::Answer(const Command& c) {
  std::vector<AdEvent> batch;
  AdEvent e;
  e.ad = c.ad;
  switch (c.kind) {
    case Command::Kind::Initialize:
      e.kind = AdEventKind::Initialized;
      e.due_frame = c.frame + static_cast<uint64_t>(std::max(1, settings_.initFrames));
      batch.push_back(e);
      break;
    case Command::Kind::Load: {
      // While fill is forced off no fill number is drawn, but the latency is drawn either way.
      const bool fill = !forced_no_fill_ && Chance(settings_.fillRate);
      e.due_frame = c.frame + static_cast<uint64_t>(Latency());
      if (fill) {
        e.kind = AdEventKind::Loaded;
        const AdSize size =
            c.format == AdFormat::MediumRectangle ? AdSize::MediumRectangle() : AdSize::Banner();
        if (c.format == AdFormat::Banner || c.format == AdFormat::MediumRectangle) {
          e.width = size.width;
          e.height = size.height;
        }
      } else {
        e.kind = AdEventKind::FailedToLoad;
        e.error = {3, "No fill."};
      }
      batch.push_back(e);
      break;
    }
    case Command::Kind::Show:
      return AnswerShow(c);
    case Command::Kind::Close:
      e.impression = c.impression;
      e.kind = AdEventKind::Closed;
      e.due_frame = c.frame + 1;
      batch.push_back(e);
      break;
    case Command::Kind::Destroy:
      return;
    case Command::Kind::Fill:
      forced_no_fill_ = !c.flag;
      // This raises the worker's own setting for good: a configured rate of 0.3 becomes 1.0 and
      // does not return.
      if (c.flag) settings_.fillRate = std::max(settings_.fillRate, 1.0);
      return;
    case Command::Kind::Script:
      scripted_.push_back(c.viewer);
      return;
  }
  Emit(batch, false);
}

// With default settings, a show on frame 100 opens on 101 and pays on 102. A watched rewarded ad
// earns on 400 and closes on 401, a watched interstitial closes on 251, and an early close of
// either falls on 160. Emit may then shift these frames.
void SimulatedAdNetwork::AnswerShow(const Command& c) {
  std::vector<AdEvent> batch;
  AdEvent e;
  e.ad = c.ad;
  e.impression = c.impression;
  const bool banner = c.format == AdFormat::Banner || c.format == AdFormat::MediumRectangle;
  if (banner) {
    e.kind = AdEventKind::Paid;
    e.value = {settings_.currency, settings_.paidValueMicros};
    e.due_frame = c.frame + 2;
    batch.push_back(e);
    return Emit(batch, false);
  }
  if (Chance(settings_.failToShowRate)) {
    e.kind = AdEventKind::FailedToShow;
    e.error = {4, "The ad could not be shown."};
    e.due_frame = c.frame + 1;
    batch.push_back(e);
    return Emit(batch, false);
  }
  std::optional<Viewer> viewer;
  // Reached after the failure draw, so a show that fails leaves its script queued for the next
  // one.
  if (!scripted_.empty()) {
    viewer = scripted_.front();
    scripted_.pop_front();
  } else if (settings_.autoViewer) {
    viewer = Chance(settings_.closeEarlyRate) ? Viewer::CloseEarly : Viewer::Watch;
  }
  e.kind = AdEventKind::Opening;
  e.due_frame = c.frame + 1;
  batch.push_back(e);
  e.kind = AdEventKind::Paid;
  e.value = {settings_.currency, settings_.paidValueMicros};
  e.due_frame = c.frame + 2;
  batch.push_back(e);

  const bool rewarded = c.format == AdFormat::Rewarded;
  // At least 3 frames, which places the end after the opening (1) and the payment (2).
  const uint64_t end = c.frame + static_cast<uint64_t>(std::max(
                                     3, rewarded ? settings_.rewardedFrames : settings_.interstitialFrames));
  // Copied from the paid event to keep the ad and impression, so the value has to be cleared.
  AdEvent earned = e;
  earned.kind = AdEventKind::Earned;
  earned.value = {};
  earned.reward = {settings_.rewardType, settings_.rewardAmount};
  earned.due_frame = end;
  AdEvent closed = e;
  closed.kind = AdEventKind::Closed;
  closed.value = {};
  closed.due_frame = end + 1;
  if (viewer == Viewer::CloseEarly) {
    closed.due_frame = c.frame + static_cast<uint64_t>(std::max(3, settings_.closeEarlyFrames));
    batch.push_back(closed);
  } else if (viewer) {
    if (rewarded) batch.push_back(earned);
    // The repeat has the same impression and due frame. For an interstitial, EarnTwice acts as
    // Watch.
    if (rewarded && viewer == Viewer::EarnTwice) batch.push_back(earned);
    batch.push_back(closed);
  } else if (rewarded) {
    // The player watches on the overlay: the reward comes at the end, then the ad closes itself; an early
    // close on the overlay cancels both.
    batch.push_back(earned);
    batch.push_back(closed);
  }
  // An interstitial without a viewer has just its opening and payment here; its close comes from a
  // Close command.
  Emit(batch, true);
}

// Swaps exchange due frames, not places in the batch: a payment due on 102 and a reward due on 400
// become 400 and 102. The next event may then be delayed or swapped again on its own turn.
void SimulatedAdNetwork::Emit(std::vector<AdEvent>& batch, bool reorderable) {
  std::vector<AdEvent> out;
  for (size_t i = 0; i < batch.size(); ++i) {
    AdEvent& e = batch[i];
    if (Chance(settings_.lateRate)) e.due_frame += static_cast<uint64_t>(std::max(1, settings_.lateFrames));
    // A swap never moves the opening: the overlay opens before anything else of the show.
    if (reorderable && i + 1 < batch.size() && e.kind != AdEventKind::Opening &&
        Chance(settings_.reorderRate))
      std::swap(e.due_frame, batch[i + 1].due_frame);
    out.push_back(e);
    if (Chance(settings_.duplicateRate)) {
      // Copied after any delay or swap, so the repeat falls 0 to 2 frames after the event's final
      // due frame.
      AdEvent again = e;
      again.due_frame += std::uniform_int_distribution<uint64_t>(0, 2)(rng_);
      out.push_back(again);
    }
  }
  AdEventSink* sink = nullptr;
  {
    // The sink is read under the lock but called outside it, so the game loop can queue requests
    // during delivery.
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    sink = sink_;
  }
  if (!sink) return;
  for (AdEvent& e : out) sink->Deliver(std::move(e));
}

}  // namespace rk
