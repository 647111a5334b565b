#pragma once
// Whole text files in a test: read one, or change the first match of a pattern in one (a recording
// altered to show that the replay notices).
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace rk::support {

// The file's bytes as they are (empty when it cannot be read).
inline std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the first match of `pattern` with `with`; false, and the file as it was, when nothing matches.
inline bool RewriteFirst(const std::filesystem::path& p, const std::regex& pattern, const std::string& with) {
  const std::string text = ReadText(p);
  const std::string changed =
      std::regex_replace(text, pattern, with, std::regex_constants::format_first_only);
  if (changed == text) return false;
  std::ofstream(p, std::ios::binary | std::ios::trunc) << changed;
  return true;
}

}  // namespace rk::support
