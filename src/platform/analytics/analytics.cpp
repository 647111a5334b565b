/*
 * Records named events twice: in a list in memory and as lines appended to a log file. LogEvent
 * stamps and formats the event, then stores and appends it under one lock, so both keep the same
 * order. All calls share one mutex-guarded state, and the queries read the list in memory, not the
 * file. A failed append is reported once, until Clear or SetDataDirectory arms the report again.
 */
#include "platform/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/app_settings.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace rk {
namespace {
// A new app run has sent no events yet.
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Analytics::Clear(); });
}  // namespace
namespace {

struct AnalyticsState {
  std::mutex mutex;
  std::filesystem::path file;
  std::vector<AnalyticsEvent> events;
  bool failure_reported = false;
};

// Built on first use, so calls made while other globals are still being initialised find a ready
// state.
AnalyticsState& state() {
  static AnalyticsState s;
  return s;
}

// Appends one line; on failure returns the reason. The file is created owner-only (0600); a symbolic link
// in its place is refused rather than followed, and so is anything that is not a regular file (a FIFO
// would block the game: it is opened without waiting and then refused).
bool Append(const std::filesystem::path& file, const std::string& line, std::string* why) {
  const int fd =
      ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    *why = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return false;
  }
  struct stat st {};
  // Checks the opened descriptor rather than the path, so the test covers exactly the file that
  // will be written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = "it is not a regular file";
    ::close(fd);
    return false;
  }
  const std::string record = line + "\n";
  size_t done = 0;
  // A write may be short: if 40 of 60 bytes go out, the next round sends the last 20. Zero bytes
  // counts as a failure, since retrying could loop forever.
  while (done < record.size()) {
    const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *why = n < 0 ? std::strerror(errno) : "nothing was written";
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string AnalyticsLine(const AnalyticsEvent& event) {
  // The ordered type keeps insertion order, so time comes before event; the plain one would sort
  // the keys by name.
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
  // Formatted before the lock is taken and before the event is moved into the list.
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

// Must not take the lock itself: Count does, and the mutex is not recursive.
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
