/*
 * Connects ad handles with the network and tracks the one full-screen show in progress. Clients
 * register themselves with the current SDK and get an id; the network's answers collect in the
 * dispatcher, and BeginFrame drains them and routes each to its client by that id. A show starts
 * with an accepted Opening event and ends with Closed or FailedToShow, or when its client is
 * unregistered.
 */
#include "platform/adsdk/ad_sdk.h"

#include "platform/core/engine.h"
#include "platform/core/time.h"

namespace rk {
namespace {
AdSdk* g_current = nullptr;

bool IsFullScreen(AdFormat f) { return f == AdFormat::Interstitial || f == AdFormat::Rewarded; }
}  // namespace

const char* ToString(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Initialized:
      return "initialized";
    case AdEventKind::Loaded:
      return "loaded";
    case AdEventKind::FailedToLoad:
      return "failed to load";
    case AdEventKind::Opening:
      return "opening";
    case AdEventKind::Closed:
      return "closed";
    case AdEventKind::Paid:
      return "paid";
    case AdEventKind::Earned:
      return "earned";
    case AdEventKind::FailedToShow:
      return "failed to show";
  }
  return "?";
}

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::MediumRectangle:
      return "native";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "?";
}

AdSdk::AdSdk(Engine& engine, std::unique_ptr<AdNetwork> network)
    : engine_(engine), network_(std::move(network)), previous_(g_current) {
  g_current = this;
  network_->Attach(&dispatcher_);
}

AdSdk::~AdSdk() {
  // The network stops first, so nothing is delivered after the queue is cleared. Clients may
  // outlive the SDK; clearing their pointer keeps their destructors from calling Unregister on it.
  network_->Stop();
  dispatcher_.Clear();
  for (auto& [id, client] : clients_) client->sdk_ = nullptr;
  if (g_current == this) g_current = previous_;
}

AdSdk* AdSdk::current() { return g_current; }

uint64_t AdSdk::frame() const { return engine_.request_frame(); }

void AdSdk::Initialize(std::function<void()> on_complete) {
  if (on_complete) {
    // Before initialization completes the callback is queued; afterwards it runs at once, inside
    // this call.
    if (initialized_)
      on_complete();
    else
      init_listeners_.push_back(std::move(on_complete));
  }
  if (initialize_asked_) return;
  initialize_asked_ = true;
  network_->Initialize(frame());
}

float AdSdk::fullScreenSeconds() const {
  // Unscaled time keeps the count running while the game's time scale is 0.
  return fullScreenShowing() ? Time::unscaledTime - showing_.opened_at : 0.0f;
}

// Only asks for the close: showing_ stays set until Route receives the Closed event, which the
// dispatcher lets through while it drops the impression's other later events.
void AdSdk::CloseFullScreen() {
  if (!fullScreenShowing()) return;
  const uint64_t now = frame();
  dispatcher_.CloseImpression(showing_.impression, now);
  network_->Close(showing_.ad, showing_.impression, now);
}

int AdSdk::visibleBanners(AdFormat format) const {
  int n = 0;
  for (const auto& [id, client] : clients_) n += client->format() == format && client->visible();
  return n;
}

uint64_t AdSdk::Register(AdClient* client) {
  const uint64_t id = next_id_++;
  clients_[id] = client;
  return id;
}

void AdSdk::Unregister(uint64_t id) {
  clients_.erase(id);
  // Events for a removed client are dropped, so its Closed event could no longer end the show; it
  // is ended here.
  if (showing_.ad == id) showing_ = {};
}

void AdSdk::ForEachClient(const std::function<void(const AdClient&)>& fn) const {
  for (const auto& [id, client] : clients_) fn(*client);
}

void AdSdk::BeginFrame() {
  constexpr int kLockstepWaitMs = 50;
  if (lockstep_) network_->AwaitAnswers(kLockstepWaitMs);
  dispatcher_.Drain(Time::frameCount, drained_);
  // Listeners may request, show or destroy ads: each event looks its handle up again.
  for (const AdEvent& e : drained_) Route(e);
}

void AdSdk::Route(const AdEvent& e) {
  if (e.kind == AdEventKind::Initialized) {
    if (initialized_) return;
    // Set before the listeners run, so an Initialize call made from one of them runs its callback
    // at once. The swap keeps the list being walked apart from init_listeners_.
    initialized_ = true;
    std::vector<std::function<void()>> listeners;
    listeners.swap(init_listeners_);
    for (auto& l : listeners) l();
    return;
  }
  auto it = clients_.find(e.ad);
  if (it == clients_.end()) return;  // the handle is gone: its events are dropped
  AdClient* client = it->second;
  const AdFormat format = client->format();
  // The show's state is updated before the client hears of the event, so its listeners already see
  // the new state.
  if (IsFullScreen(format)) {
    if (e.kind == AdEventKind::Opening) {
      // A repeated opening, or one for a show that is not on its way, changes nothing.
      if (showing_.impression == e.impression || !client->ShowsImpression(e.impression)) return;
      showing_ = {e.ad, e.impression, format, Time::unscaledTime};
      ++shown_[static_cast<size_t>(format)];
    } else if ((e.kind == AdEventKind::Closed || e.kind == AdEventKind::FailedToShow) &&
               showing_.impression == e.impression) {
      showing_ = {};
    }
  }
  // Kept last because a listener may destroy the client, after which the pointer must not be used.
  client->OnEvent(e);
}

AdClient::AdClient(AdFormat format, std::string unit) : format_(format), unit_(std::move(unit)) {
  // A client made with no current SDK is not registered and so is routed no events.
  if (AdSdk* s = AdSdk::current()) {
    sdk_ = s;
    id_ = s->Register(this);
  }
}

AdClient::~AdClient() {
  if (sdk_) sdk_->Unregister(id_);
}

AdSdk* AdClient::sdk() const { return sdk_; }

}  // namespace rk
