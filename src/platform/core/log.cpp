#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <deque>
#include <mutex>

namespace rk::log {
namespace {

constexpr size_t kKeptLines = 4000;

struct LogState {
  std::mutex mutex;
  std::deque<std::string> lines;
  bool quiet = false;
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
  s.lines.emplace_back(line);
  if (s.lines.size() > kKeptLines) s.lines.pop_front();
  if (!s.quiet) s.logger->log(level, "{}", line);
}

}  // namespace

void info(std::string_view line) { keep(spdlog::level::info, line); }
void warn(std::string_view line) { keep(spdlog::level::warn, line); }
void error(std::string_view line) { keep(spdlog::level::err, line); }

bool contains(std::string_view text) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  for (const auto& l : s.lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> recent() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  return {s.lines.begin(), s.lines.end()};
}

void clear_recent() {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.lines.clear();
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
