#pragma once
// Logging. Engine diagnostics always go to the log; the game's own diagnostic lines (Debug::Log) only while
// the engine log is switched on. The last lines are kept in memory so tests and scenarios can look for them.
#include <string>
#include <string_view>
#include <vector>

namespace rk::log {

void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);

// True when a kept line contains the text.
bool contains(std::string_view text);
// The kept lines, oldest first (at most a few thousand).
std::vector<std::string> recent();
void clear_recent();

// Quiet mode: nothing is printed, lines are still kept. Used by tests and benchmarks.
void set_quiet(bool quiet);

}  // namespace rk::log

namespace rk {
// The engine log as game code sees it: lines are written only while `enabled` is true.
struct Debug {
  static inline bool enabled = true;
  static void Log(std::string_view line);
};
}  // namespace rk
