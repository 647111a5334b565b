#pragma once
// The device and app services the game asks for: model, memory, API level, reachability, vibration,
// opening an address in the browser, quitting. On the desktop the model and memory are read from the
// system; the API level is a setting. Requests that act on the world (vibrate, open an address) are all
// recorded for tests; in a headless run (the default until the desktop host says otherwise) an accepted
// address is recorded and not opened.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/network_reachability.h"

namespace rk {

class ProgramLauncher;

struct OpenAddressRequest {
  std::string address;
  bool accepted = false;
  std::string reason;     // why it was refused, or why opening it failed
  bool launched = false;  // a browser was started for it
};

class Device {
 public:
  // The product name of the machine (DMI), else the host name, else "Desktop".
  static std::string deviceModel();
  // Total system memory in MB (from /proc/meminfo); 0 when unknown.
  static int systemMemorySize();
  // The Android API level the game reports (default 33).
  static int apiLevel();
  static void SetApiLevel(int level);
  // Stand-ins for tests and scenarios; nullopt reads the system again.
  static void SetModelOverride(std::optional<std::string> model);
  static void SetMemoryOverride(std::optional<int> megabytes);

  // Detected from the network interfaces (at most once a second), unless overridden: true reads as the
  // local network, false as not reachable.
  static NetworkReachability internetReachability();
  static void SetOnlineOverride(std::optional<bool> online);

  static void Vibrate();
  static int vibrationCount();

  // Opens the address in the browser when it passes CheckOpenAddress (open_address.h); refused addresses
  // are only recorded, with the reason. True when it was accepted.
  static bool OpenURL(std::string_view address);
  static std::vector<OpenAddressRequest> openAddressRequests();
  // Headless: accepted addresses are recorded, nothing is started.
  static void SetHeadless(bool headless);
  static bool headless();
  // What starts the browser (tests); null is the process launcher.
  static void SetLauncher(ProgramLauncher* launcher);

  // Asks the app to quit at the end of the frame (Application::Quit).
  static void Quit();

  // Back to the defaults: no overrides, headless, API level 33, nothing recorded.
  static void Reset();
};

}  // namespace rk
