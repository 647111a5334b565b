#pragma once
// Where the game keeps its files: --data-dir, else $XDG_DATA_HOME/rickshaw, else ~/.local/share/rickshaw;
// with neither set (HOME unset, as under some service managers), a folder of this user in the system's
// temporary directory, never the working directory (which is often a checkout).
#include <filesystem>
#include <string>

namespace rk {

using EnvLookupFn = const char* (*)(const char* name);

std::filesystem::path ResolveDataDir(const std::string& override_dir, EnvLookupFn env = nullptr);

// Creates the directory (and parents), owner-only on the last level. False, with the reason, when it
// cannot be created, is not a directory (a link is followed), or is another user's folder that others may
// write to. A directory of this user that others may write to is used, with `*warning` saying so.
bool EnsureDataDir(const std::filesystem::path& dir, std::string* error, std::string* warning = nullptr);

}  // namespace rk
