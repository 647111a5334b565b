#pragma once
// AnalyticsHandler: starts the second analytics service once per app run. Only with internet at start does
// it check the service's dependencies and, when they are available, enable collection; offline at start the
// service stays disabled for the whole run.
#include <string>

#include "platform/core/component.h"

namespace rk {

class AnalyticsHandler : public Component {
 public:
  static inline AnalyticsHandler* instance = nullptr;
  bool isAnalyticsEnabled = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void InitAnalytics();
  void _SendEvents(std::string name);
};

}  // namespace rk
