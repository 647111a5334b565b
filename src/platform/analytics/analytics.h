#pragma once
// Named analytics events, without parameters. Each event is kept in memory for the run (tests and
// `expect event` read it) and appended as one JSON line {"time": "<UTC ISO>", "event": "<name>"} to
// analytics.jsonl in the data directory, written and closed at once so a killed game loses nothing it sent.
// The file is created owner-only (0600); a symbolic link, a FIFO or anything else that is not a regular file
// in its place is refused, never followed or waited on. A write that fails never stops the game: the event
// is still kept, and the failure is logged once.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rk {

struct AnalyticsEvent {
  std::string time;  // UTC, "2026-12-22T10:00:00Z" (the wall clock, so a pinned clock pins it)
  std::string name;
};

class Analytics {
 public:
  // Where analytics.jsonl goes; empty keeps events in memory only. Set by the host.
  static void SetDataDirectory(const std::filesystem::path& directory);
  static std::filesystem::path logFile();

  static void LogEvent(std::string_view name);

  static bool HasEvent(std::string_view name);
  static int Count(std::string_view name);
  // The events of this run, oldest first.
  static std::vector<AnalyticsEvent> Events();
  // Forgets the kept events and the reported failure (the file stays).
  static void Clear();
};

// The JSON line for an event (without the newline); names are escaped, invalid UTF-8 replaced.
std::string AnalyticsLine(const AnalyticsEvent& event);

}  // namespace rk
