#pragma once
// Where the game keeps its files: --data-dir, else $XDG_DATA_HOME/rickshaw, else ~/.local/share/rickshaw.
#include <filesystem>
#include <string>

namespace rk {
std::filesystem::path ResolveDataDir(const std::string& override_dir);
// Creates the directory (and parents) with owner-only permissions on the last level.
bool EnsureDataDir(const std::filesystem::path& dir, std::string* error);
}  // namespace rk
