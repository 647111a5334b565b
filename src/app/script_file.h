#pragma once
// Reading scenario and replay files from disk.
#include <optional>
#include <ostream>
#include <string>

#include "app/scenario_parser.h"

namespace rk {

// The whole file as bytes; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string* out);
// The parsed script at `path`; nullopt after writing the problem ("FILE:LINE: message") to `errors`.
std::optional<scenario::Script> LoadScript(const std::string& path, std::ostream& errors);

}  // namespace rk
