#include "app/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace rk {

std::filesystem::path ResolveDataDir(const std::string& override_dir) {
  if (!override_dir.empty()) return std::filesystem::path(override_dir);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "rickshaw";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "rickshaw";
  return std::filesystem::current_path() / "rickshaw-data";
}

bool EnsureDataDir(const std::filesystem::path& dir, std::string* error) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(dir, ec);
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create data directory " + dir.string() + ": " + ec.message();
    return false;
  }
  if (!existed) std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  return true;
}

}  // namespace rk
