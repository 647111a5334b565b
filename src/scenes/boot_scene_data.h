#pragma once
// The scene values of the boot scene, as data/shell.json states them (data/README.md documents them).
#include <string>

#include "platform/core/data_fields.h"

namespace rk {

struct ShellData {
  // Opened in the browser by the policy panel's link; an http or https address.
  std::string privacyPolicyUrl = "https://www.rickshaw-game.example/privacy-policy";
  std::string policyTitle = "Privacy Policy";
  std::string policyText =
      "Rickshaw keeps your coins, unlocked levels and settings on this device only. It sends anonymous game "
      "events (for example \"game started\") to help us improve the game, and shows ads from our ad partner. "
      "Tap Accept to agree, or read the whole policy first.";
  // The game's diagnostic lines go to the engine log (LogsManager, at start-up).
  bool enableLogs = true;
  void fields(DataFields& f);
};

}  // namespace rk
