#include "app/script_file.h"

#include <fstream>
#include <sstream>

namespace rk {

bool ReadTextFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  *out = ss.str();
  return true;
}

std::optional<scenario::Script> LoadScript(const std::string& path, std::ostream& errors) {
  std::string text;
  if (!ReadTextFile(path, &text)) {
    errors << "rickshaw: cannot read script " << path << "\n";
    return std::nullopt;
  }
  auto parsed = scenario::Parse(text);
  if (auto* err = std::get_if<scenario::ParseError>(&parsed)) {
    errors << path << ":" << err->line << ": " << err->message << "\n";
    return std::nullopt;
  }
  return std::get<scenario::Script>(std::move(parsed));
}

}  // namespace rk
