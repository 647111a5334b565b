#pragma once
// File-system steps around the progress store's database file: creating its private directory and moving a
// damaged file aside so a fresh store can start in its place.
#include <filesystem>
#include <string>

namespace rk::store {

// Creates `dir` and any missing parents with owner-only permissions (0700). Existing directories are left
// as they are. On failure returns false and describes why in `error`.
bool EnsurePrivateDirectory(const std::filesystem::path& dir, std::string& error);

// Renames `file` to "<file>.damaged-<UTC timestamp>" (a counter is appended if that name is taken) and
// its "-wal", "-shm" and "-journal" companions to the same name plus their suffix, so the old database can
// still be opened as it was. Returns the new name of `file`, or an empty path with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

// The companion files SQLite keeps next to a database.
inline constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

}  // namespace rk::store
