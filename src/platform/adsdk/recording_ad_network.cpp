/*
 * Logs each request as a Call and sends events to the attached sink when a test asks for them.
 * Answer builds an event with fixed contents and passes it to Emit, which drops it if no sink is
 * attached or the network was stopped. Requests are still logged after a stop.
 */
#include "platform/adsdk/recording_ad_network.h"

namespace rk {

void RecordingAdNetwork::Initialize(uint64_t frame) { calls_.push_back({"initialize", 0, 0, {}, {}, frame}); }

void RecordingAdNetwork::Load(uint64_t ad, AdFormat format, const std::string& unit, uint64_t frame) {
  calls_.push_back({"load", ad, 0, format, unit, frame});
}

void RecordingAdNetwork::Show(uint64_t ad, uint64_t impression, AdFormat format, uint64_t frame) {
  calls_.push_back({"show", ad, impression, format, {}, frame});
}

// No format is passed in, so the record holds Banner, the zero value; Last finds a close under
// that format even when the ad was an interstitial.
void RecordingAdNetwork::Close(uint64_t ad, uint64_t impression, uint64_t frame) {
  calls_.push_back({"close", ad, impression, {}, {}, frame});
}

void RecordingAdNetwork::Destroy(uint64_t ad) { calls_.push_back({"destroy", ad, 0, {}, {}, 0}); }

void RecordingAdNetwork::Emit(AdEvent e) {
  if (sink_ && !stopped_) sink_->Deliver(std::move(e));
}

void RecordingAdNetwork::Answer(uint64_t ad, AdEventKind kind, uint64_t impression) {
  AdEvent e;
  e.ad = ad;
  e.kind = kind;
  e.impression = impression;
  if (kind == AdEventKind::Loaded) {
    // The search runs backwards so that the ad's latest load decides the size: 300 by 250 for a
    // medium rectangle, 320 by 50 for the other formats. With no load on record the size stays 0.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
      if (it->ad != ad || it->what != "load") continue;
      const AdSize size =
          it->format == AdFormat::MediumRectangle ? AdSize::MediumRectangle() : AdSize::Banner();
      e.width = size.width;
      e.height = size.height;
      break;
    }
  }
  if (kind == AdEventKind::FailedToLoad) e.error = {3, "No fill."};
  if (kind == AdEventKind::FailedToShow) e.error = {4, "The ad could not be shown."};
  if (kind == AdEventKind::Paid) e.value = {"USD", 1500};
  if (kind == AdEventKind::Earned) e.reward = {"coins", 10.0};
  Emit(std::move(e));
}

std::vector<RecordingAdNetwork::Call> RecordingAdNetwork::CallsOf(const std::string& what) const {
  std::vector<Call> out;
  for (const Call& c : calls_)
    if (c.what == what) out.push_back(c);
  return out;
}

// The pointer leads into calls_, so a later request or ClearCalls can invalidate it; CallsOf
// returns copies instead.
const RecordingAdNetwork::Call* RecordingAdNetwork::Last(const std::string& what, AdFormat format) const {
  for (auto it = calls_.rbegin(); it != calls_.rend(); ++it)
    if (it->what == what && it->format == format) return &*it;
  return nullptr;
}

}  // namespace rk
