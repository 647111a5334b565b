#pragma once
// The stored rickshaw choices of the race: "SelectedPlayer" (the player's) and "SelectedPlayerAi" (the
// opponent's), each an index into lists of the three rickshaw looks.
#include <cstddef>

namespace rk {

// The stored index under `key` when it names one of `count` entries; otherwise 0, with one log line per
// key and scene start (a value outside the list, from an older build or a hand-edited store, must not
// take the race down). `count` 0 also reads 0.
int StoredLookIndex(const char* key, size_t count);

// Forgets which keys have been logged (each scene start logs anew).
void ResetLookWarnings();

}  // namespace rk
