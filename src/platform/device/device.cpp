/*
 * Reports the machine's model, memory and network state, and handles vibration, address opening
 * and quitting for the game. An override wins over the detected value; model and memory are read
 * once per process, while the network state is looked at again after a second. Overrides, counters
 * and records share one DeviceState behind one mutex, and Reset() returns them to their defaults
 * for a new app run.
 */
#include "platform/device/device.h"

#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <mutex>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/device/open_address.h"
#include "platform/device/process_launcher.h"

namespace rk {
namespace {
// A new app run starts with the detected device and no overrides, opened addresses or vibrations.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Device::Reset(); });
}  // namespace
namespace {

constexpr int kDefaultApiLevel = 33;
// Interfaces are looked at no more often than this.
constexpr std::chrono::seconds kReachabilityRefresh{1};

struct DeviceState {
  std::mutex mutex;
  std::optional<std::string> model_override;
  std::optional<int> memory_override;
  std::optional<bool> online_override;
  int api_level = kDefaultApiLevel;
  int vibrations = 0;
  bool headless = true;
  // Not owned: it must stay alive until SetLauncher replaces it or Reset() clears it.
  ProgramLauncher* launcher = nullptr;
  std::vector<OpenAddressRequest> requests;
  std::optional<NetworkReachability> detected;
  // Has a meaning only while `detected` holds a value, so Reset() clears just that one.
  std::chrono::steady_clock::time_point detected_at;
};

// Built at the first call, so it is ready even for code that runs during static initialization.
DeviceState& state() {
  static DeviceState s;
  return s;
}

std::string Trim(std::string s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(" \t\r\n");
  return s.substr(first, last - first + 1);
}

// Tries the hardware's product name, then the host name, then a fixed word, so the result is never
// empty.
std::string ReadModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (in && std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty()) return line;
  }
  // The zeroed buffer and the size reduced by one keep a final zero in place, as gethostname may
  // leave a cut-off name unterminated.
  char host[HOST_NAME_MAX + 1] = {};
  if (gethostname(host, sizeof host - 1) == 0 && host[0]) return host;
  return "Desktop";
}

int ReadMemoryMb() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  long long kb = 0;
  std::string unit;
  while (in >> key >> kb >> unit) {
    // The file counts in kB: 16384000 becomes 16000 MB.
    if (key == "MemTotal:") return static_cast<int>(kb / 1024);
  }
  const long pages = sysconf(_SC_PHYS_PAGES), page_size = sysconf(_SC_PAGESIZE);
  // sysconf gives -1 when it can't tell. The product is formed in long long, as it may not fit a
  // 32-bit long.
  if (pages > 0 && page_size > 0)
    return static_cast<int>(static_cast<long long>(pages) * page_size / (1024 * 1024));
  return 0;
}

}  // namespace

std::string Device::deviceModel() {
  {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.model_override) return *s.model_override;
  }
  // Read after the lock is released, so the file access does not hold up other callers. The
  // language runs this initializer once even with several threads, and Reset() does not repeat it.
  static const std::string model = ReadModel();
  return model;
}

int Device::systemMemorySize() {
  {
    DeviceState& s = state();
    std::lock_guard lock(s.mutex);
    if (s.memory_override) return *s.memory_override;
  }
  static const int megabytes = ReadMemoryMb();
  return megabytes;
}

int Device::apiLevel() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  return s.api_level;
}

void Device::SetApiLevel(int level) {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.api_level = level;
}

void Device::SetModelOverride(std::optional<std::string> model) {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.model_override = std::move(model);
}

void Device::SetMemoryOverride(std::optional<int> megabytes) {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.memory_override = megabytes;
}

NetworkReachability Device::internetReachability() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.online_override)
    return *s.online_override ? NetworkReachability::ReachableViaLocalAreaNetwork
                              : NetworkReachability::NotReachable;
  const auto now = std::chrono::steady_clock::now();
  // A result found at 10.0 s is reused until 11.0 s. Detection runs with the mutex held, so other
  // calls that need the state wait for it.
  if (!s.detected || now - s.detected_at >= kReachabilityRefresh) {
    s.detected = DetectReachability();
    s.detected_at = now;
  }
  return *s.detected;
}

void Device::SetOnlineOverride(std::optional<bool> online) {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.online_override = online;
}

void Device::Vibrate() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  ++s.vibrations;
}

int Device::vibrationCount() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  return s.vibrations;
}

// The result tells whether the address was accepted, not whether a program started. Each call
// leaves a record, refused ones too, with the reason in it.
bool Device::OpenURL(std::string_view address) {
  OpenAddressRequest request;
  request.address = std::string(address);
  const AddressCheck check = CheckOpenAddress(address);
  request.accepted = check.ok;
  request.reason = check.reason;
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  if (!check.ok) {
    // In headless mode an accepted address is recorded but nothing is launched.
    log::warn("refused to open an address: " + check.reason);
  } else if (!s.headless) {
    static ProcessLauncher process;
    ProgramLauncher& launcher = s.launcher ? *s.launcher : process;
    std::string why;
    // The mutex is held here, so a launcher must not call back into the Device methods that lock
    // it: one thread can't lock a std::mutex twice.
    request.launched = launcher.Launch(OpenAddressCommand(address), &why);
    if (!request.launched) {
      request.reason = why;
      log::warn("could not open " + request.address + ": " + why);
    }
  }
  s.requests.push_back(std::move(request));
  return check.ok;
}

std::vector<OpenAddressRequest> Device::openAddressRequests() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  // Returns a copy, so the caller can go through it without the lock while new requests are added.
  return s.requests;
}

void Device::SetHeadless(bool headless) {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.headless = headless;
}

bool Device::headless() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  return s.headless;
}

void Device::SetLauncher(ProgramLauncher* launcher) {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.launcher = launcher;
}

void Device::Quit() { Application::Quit(); }

void Device::Reset() {
  DeviceState& s = state();
  std::lock_guard lock(s.mutex);
  s.model_override.reset();
  s.memory_override.reset();
  s.online_override.reset();
  s.api_level = kDefaultApiLevel;
  s.vibrations = 0;
  // Nothing is launched after a reset until SetHeadless(false) is called.
  s.headless = true;
  s.launcher = nullptr;
  s.requests.clear();
  // Makes the next reachability call detect afresh, even within the same second.
  s.detected.reset();
}

}  // namespace rk
