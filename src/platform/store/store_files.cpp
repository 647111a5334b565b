/*
 * Prepares the place on disk where the progress database lives, through plain POSIX calls and
 * before SQLite touches it. The store's open first makes the directory, then warns if other users
 * can write to it, then checks what sits at the path. A missing file is created empty and private,
 * while a damaged or unsuitable one is renamed so that a fresh one can take its path. Failures
 * come back as a return value and text or are left for the database open to report.
 */
#include "platform/store/store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <system_error>
#include <vector>

namespace rk::store {
namespace fs = std::filesystem;

namespace {

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Appends to the file name itself; operator/ would add a path component instead.
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

}  // namespace

bool EnsurePrivateDirectory(const fs::path& dir, std::string& error) {
  if (dir.empty()) return true;
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  // Walk up to the first existing ancestor, then create downwards so only new directories get 0700.
  std::vector<fs::path> missing;
  // With only /a present, /a/b/c collects /a/b/c and then /a/b, so the reverse loop makes /a/b
  // first. A dangling link counts as existing here and is turned down by the final directory
  // check.
  for (fs::path p = dir; !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
    missing.push_back(p);
    if (p == p.parent_path()) break;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may have made the directory since the walk.
    if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot create directory " + it->string() + ": " + std::strerror(errno);
      return false;
    }
    ::chmod(it->c_str(), 0700);
  }
  if (!fs::is_directory(dir, ec)) {
    error = dir.string() + " is not a directory";
    return false;
  }
  return true;
}

std::string OpenDirectoryWarning(const fs::path& dir) {
  struct stat st {};
  if (dir.empty() || ::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  // The sticky bit stops users from renaming or deleting files they don't own, so mode 1777 passes
  // while 0775 warns.
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0) return {};
  static std::mutex mutex;
  static std::set<std::string> warned;
  {
    std::lock_guard lock(mutex);
    if (!warned.insert(fs::absolute(dir).lexically_normal().string()).second) return {};
  }
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
  return "progress store: the directory \"" + dir.string() + "\" can be written by other users (mode " +
         mode + "), who could replace the saved progress; it should be owner-only (chmod 700)";
}

FileCheck CheckFile(const fs::path& file) {
  struct stat st {};
  // lstat judges a link itself, not its target. Errors other than ENOENT count as a regular file,
  // so the database open that follows reports the real cause.
  if (::lstat(file.c_str(), &st) != 0) return {errno == ENOENT ? FileKind::Missing : FileKind::Regular, {}};
  if (S_ISREG(st.st_mode)) return {FileKind::Regular, {}};
  if (S_ISDIR(st.st_mode)) return {FileKind::Directory, {}};
  if (S_ISLNK(st.st_mode)) return {FileKind::Other, "a symbolic link"};
  if (S_ISFIFO(st.st_mode)) return {FileKind::Other, "a FIFO"};
  if (S_ISSOCK(st.st_mode)) return {FileKind::Other, "a socket"};
  return {FileKind::Other, "a device"};
}

void CreatePrivateFile(const fs::path& file) {
  // O_EXCL leaves anything already at the path untouched.
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

fs::path MoveAside(const fs::path& file, std::string& error) {
  std::error_code ec;
  const std::string stamp = ".damaged-" + UtcStamp();
  fs::path target = WithSuffix(file, stamp);
  // rename would silently replace an existing target, so a second move within the same second gets
  // "-1".
  for (int n = 1; fs::exists(fs::symlink_status(target, ec)); ++n)
    target = WithSuffix(file, stamp + "-" + std::to_string(n));

  if (std::rename(file.c_str(), target.c_str()) != 0) {
    error = "cannot rename " + file.string() + ": " + std::strerror(errno);
    return {};
  }
  // The suffix goes after the new name, so a moved log still pairs with its moved database.
  for (const char* suffix : kCompanionSuffixes) {
    const fs::path from = WithSuffix(file, suffix);
    if (!fs::exists(fs::symlink_status(from, ec))) continue;
    // A write-ahead log left beside the fresh file would be replayed into it: it must not stay behind.
    if (std::rename(from.c_str(), WithSuffix(target, suffix).c_str()) != 0 && ::unlink(from.c_str()) != 0) {
      error = "cannot move " + from.string() + " aside: " + std::strerror(errno);
      return {};
    }
  }
  return target;
}

}  // namespace rk::store
