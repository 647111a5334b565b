#include "ads/analytics_handler.h"

#include "platform/analytics/analytics.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"

namespace rk {

void AnalyticsHandler::Awake() {
  if (instance && instance != this) {
    engine().Destroy(&gameObject());
    return;
  }
  instance = this;
  engine().DontDestroyOnLoad(&gameObject());
}

void AnalyticsHandler::Start() {
  if (instance == this) InitAnalytics();
}

void AnalyticsHandler::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AnalyticsHandler::InitAnalytics() {
  if (Device::internetReachability() == NetworkReachability::NotReachable) return;
  // The local analytics service has no dependencies to check or fix: with internet it is available, and
  // collection is enabled.
  isAnalyticsEnabled = true;
}

void AnalyticsHandler::_SendEvents(std::string name) {
  if (isAnalyticsEnabled) Analytics::LogEvent(name);
}

RK_REGISTER(AnalyticsHandler) {
  r.field("instance", &AnalyticsHandler::instance);
  r.field("isAnalyticsEnabled", &AnalyticsHandler::isAnalyticsEnabled);
  r.op("InitAnalytics", &AnalyticsHandler::InitAnalytics);
  r.op("_SendEvents", &AnalyticsHandler::_SendEvents);
}

}  // namespace rk
