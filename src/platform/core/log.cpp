#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <vector>

namespace rk::log {
namespace {

constexpr size_t kKeptLines = 4000;

// The kept lines are a ring of strings that are overwritten in place: once each slot has held a line as
// long as the next, keeping a line allocates nothing (a log line in a frame costs no heap allocation).
struct LogState {
  std::mutex mutex;
  std::vector<std::string> ring = std::vector<std::string>(kKeptLines);
  size_t first = 0, count = 0;  // the oldest kept line and how many are kept
  bool quiet = false;

  template <class F>
  void each(F&& f) const {
    for (size_t i = 0; i < count; ++i) f(ring[(first + i) % kKeptLines]);
  }
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    logger = spdlog::stderr_color_mt("rickshaw");
    logger->set_pattern("[%l] %v");
  }
};

LogState& state() {
  static LogState s;
  return s;
}

void keep(spdlog::level::level_enum level, std::string_view line) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  if (s.count < kKeptLines) {
    s.ring[(s.first + s.count++) % kKeptLines].assign(line);
  } else {
    s.ring[s.first].assign(line);
    s.first = (s.first + 1) % kKeptLines;
  }
  if (!s.quiet) s.logger->log(level, "{}", line);
}

}  // namespace

void info(std::string_view line) { keep(spdlog::level::info, line); }
void warn(std::string_view line) { keep(spdlog::level::warn, line); }
void error(std::string_view line) { keep(spdlog::level::err, line); }

bool contains(std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  bool found = false;
  s.each([&](const std::string& l) { found = found || l.find(text) != std::string::npos; });
  return found;
}

std::vector<std::string> recent() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> out;
  out.reserve(s.count);
  s.each([&](const std::string& l) { out.push_back(l); });
  return out;
}

void clear_recent() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.first = s.count = 0;
}

void set_quiet(bool quiet) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.quiet = quiet;
}

}  // namespace rk::log

namespace rk {
void Debug::Log(std::string_view line) {
  if (enabled) log::info(line);
}
}  // namespace rk
