/*
 * Picks the directory for the game's files and makes sure it can be used. ResolveDataDir only
 * works out a path and creates nothing; EnsureDataDir takes a path, creates it if nothing is there
 * and otherwise checks its type, owner and mode.
 */
#include "app/data_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace rk {

std::filesystem::path ResolveDataDir(const std::string& override_dir, EnvLookupFn env) {
  // A caller can pass its own lookup to replace the process environment.
  if (!env) env = [](const char* name) -> const char* { return std::getenv(name); };
  if (!override_dir.empty()) return std::filesystem::path(override_dir);
  // A variable set to an empty text counts as unset, here and for HOME.
  if (const char* xdg = env("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "rickshaw";
  if (const char* home = env("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "rickshaw";
  std::error_code ec;
  std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  if (ec) temp = "/tmp";
  // The user id in the name gives each user a separate folder in the shared temporary directory.
  return temp / ("rickshaw-" + std::to_string(static_cast<unsigned long>(::getuid())));
}

bool EnsureDataDir(const std::filesystem::path& dir, std::string* error, std::string* warning) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = "cannot use the data directory " + dir.string() + ": " + why;
    return false;
  };
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing and gets its own
  // message below.
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(dir, ec));
  if (!existed) {
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(ec.message());
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    return true;
  }
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0) return fail("cannot read what it is");
  if (S_ISLNK(st.st_mode)) {
    // A link the user made to keep the data elsewhere is fine; follow it and check the folder behind it.
    if (::stat(dir.c_str(), &st) != 0) return fail("it is a link to nothing");
  }
  if (!S_ISDIR(st.st_mode)) return fail("it is not a directory");
  const bool others_write = (st.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // Another user's folder that others may write to could be swapped under the game: never use it.
  if (st.st_uid != ::getuid() && others_write)
    return fail("it belongs to another user and others may write to it");
  // Only this user's own folder can get here with others_write set, so it is a warning and not a
  // refusal.
  if (warning && others_write)
    *warning = "the data directory " + dir.string() + " can be written by other users (chmod 700 it)";
  return true;
}

}  // namespace rk
