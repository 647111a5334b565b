#pragma once
// File-system steps around the progress store's database file: creating its private directory and moving a
// damaged file aside so a fresh store can start in its place.
#include <filesystem>
#include <string>

namespace rk::store {

// Creates `dir` and any missing parents with owner-only permissions (0700). Existing directories are left
// as they are. On failure returns false and describes why in `error`.
bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string& error);

// The warning for an existing directory that other users can write to (group- or world-writable, without
// the sticky bit that would stop them replacing our files), or empty. Given once per directory per process.
std::string OpenDirectoryWarning(const std::filesystem::path& dir);

// What lies at `file`, without following a symbolic link.
enum class FileKind { Missing, Regular, Directory, Other };
struct FileCheck {
  FileKind kind = FileKind::Missing;
  std::string what;  // for Other: "a symbolic link", "a FIFO", "a socket", "a device"; else empty
};
FileCheck CheckFile(const std::filesystem::path& file);

// Creates `file` empty and owner-only (0600) unless something is already there; SQLite then takes the empty
// file as a new database and gives its -wal and -shm files the same permissions.
void CreatePrivateFile(const std::filesystem::path& file);

// Renames `file` to "<file>.damaged-<UTC timestamp>" (a counter is appended if that name is taken) and
// its "-wal", "-shm" and "-journal" companions to the same name plus their suffix, so the old database can
// still be opened as it was. Returns the new name of `file`, or an empty path with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

// The companion files SQLite keeps next to a database.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace rk::store
