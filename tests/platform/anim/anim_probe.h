#pragma once
// A component that counts the registered calls it receives from animation events, signals and messages.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace rk::testing {

class AnimProbe : public Component {
 public:
  int pings = 0;
  std::vector<std::string> log;  // "Ping", "Count 3", "Scale 0.5", "Say hi"
  void Ping() {
    ++pings;
    log.push_back("Ping");
  }
  void Count(int n) { log.push_back("Count " + std::to_string(n)); }
  void Scale(float f) { log.push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& s) { log.push_back("Say " + s); }
};

}  // namespace rk::testing
