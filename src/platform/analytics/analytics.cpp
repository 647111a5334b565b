#include "platform/analytics/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace rk {
namespace {

struct AnalyticsState {
  std::mutex mutex;
  std::filesystem::path file;
  std::vector<AnalyticsEvent> events;
  bool failure_reported = false;
};

AnalyticsState& state() {
  static AnalyticsState s;
  return s;
}

// Appends one line; on failure returns the reason.
bool Append(const std::filesystem::path& file, const std::string& line, std::string* why) {
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) {
    *why = std::strerror(errno);
    return false;
  }
  const bool written =
      std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF;
  const int saved = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    *why = std::strerror(written ? errno : saved);
    return false;
  }
  return true;
}

}  // namespace

std::string AnalyticsLine(const AnalyticsEvent& event) {
  nlohmann::ordered_json j;
  j["time"] = event.time;
  j["event"] = event.name;
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Analytics::SetDataDirectory(const std::filesystem::path& directory) {
  AnalyticsState& s = state();
  std::lock_guard lock(s.mutex);
  s.file = directory.empty() ? std::filesystem::path() : directory / "analytics.jsonl";
  s.failure_reported = false;
}

std::filesystem::path Analytics::logFile() {
  AnalyticsState& s = state();
  std::lock_guard lock(s.mutex);
  return s.file;
}

void Analytics::LogEvent(std::string_view name) {
  AnalyticsEvent e{WallClock::FormatIso(WallClock::Now()), std::string(name)};
  const std::string line = AnalyticsLine(e);
  AnalyticsState& s = state();
  std::lock_guard lock(s.mutex);
  s.events.push_back(std::move(e));
  if (s.file.empty()) return;
  std::string why;
  if (!Append(s.file, line, &why) && !s.failure_reported) {
    s.failure_reported = true;
    log::error("analytics: cannot write " + s.file.string() + ": " + why + " (events are kept in memory)");
  }
}

bool Analytics::HasEvent(std::string_view name) { return Count(name) > 0; }

int Analytics::Count(std::string_view name) {
  AnalyticsState& s = state();
  std::lock_guard lock(s.mutex);
  int n = 0;
  for (const auto& e : s.events)
    if (e.name == name) ++n;
  return n;
}

std::vector<AnalyticsEvent> Analytics::Events() {
  AnalyticsState& s = state();
  std::lock_guard lock(s.mutex);
  return s.events;
}

void Analytics::Clear() {
  AnalyticsState& s = state();
  std::lock_guard lock(s.mutex);
  s.events.clear();
  s.failure_reported = false;
}

}  // namespace rk
