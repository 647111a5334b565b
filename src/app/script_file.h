#pragma once
// Reading scenario and replay files from disk.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "app/scenario_parser.h"

namespace rk {

// The largest scenario or replay file read: far above any written or recorded one (an hour's replay is
// a few megabytes), small enough that a wrong path (a device, a disk image) cannot fill the memory.
inline constexpr uintmax_t kMaxTextFileBytes = 64u << 20;

// The whole file as bytes. Only a regular file of at most kMaxTextFileBytes is read; otherwise false, with
// the reason in *error ("is a directory", "is not a regular file", "is larger than 64 MiB", ...).
bool ReadTextFile(const std::string& path, std::string* out, std::string* error);
// The parsed script at `path`; nullopt after writing the problem ("FILE:LINE: message") to `errors`.
std::optional<scenario::Script> LoadScript(const std::string& path, std::ostream& errors);

}  // namespace rk
