#pragma once
// The progress store's own keys, which a garage car's name (its ownership key) must never be: a car named
// "coins" or "Policy" would overwrite that key when it is bought or when the garage opens.
#include <string_view>

namespace rk {

// True for every key the game keeps in the progress store, the numbered families included
// ("Catagory0ElementLock3", "SelectedPlayer2", "TuktukOwned", ...).
bool IsProgressKey(std::string_view name);

}  // namespace rk
