/*
 * Turns a stored choice into an index within the caller's list, and keeps one warned flag per role
 * so that repeated lookups of a bad value log once until the flags are reset.
 */
#include "race/race_looks.h"

#include <string>

#include "platform/core/log.h"
#include "platform/store/progress_store.h"

namespace rk {

namespace {
bool g_warned_player = false;
bool g_warned_ai = false;
}  // namespace

int StoredLookIndex(const char* key, size_t count) {
  const int stored = ProgressPrefs::Get().GetInt(key);
  // With a count of 3, a stored 2 is returned, while 3 and -1 fall through to the warning and 0.
  if (stored >= 0 && static_cast<size_t>(stored) < count) return stored;
  // Every key other than the opponent's shares the player's flag.
  const bool ai = std::string(key) == "SelectedPlayerAi";
  bool& warned = ai ? g_warned_ai : g_warned_player;
  if (!warned) {
    warned = true;
    log::warn("stored \"" + std::string(key) + "\" = " + std::to_string(stored) + " names no rickshaw of " +
              std::to_string(count) + "; the first is used");
  }
  return 0;
}

void ResetLookWarnings() {
  g_warned_player = false;
  g_warned_ai = false;
}

}  // namespace rk
