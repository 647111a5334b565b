/*
 * Decides whether a name is already taken as a key of the progress store. IsProgressKey compares
 * the name with a fixed table first and then with two numbered key families, whose number parts
 * AllDigits checks. Matching is exact and case-sensitive, and the store itself is not read.
 */
#include "frontend/garage_keys.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace rk {
namespace {

// The spellings must stay letter for letter as the store uses them: LevelSelection reads
// "Unlockelvel", and a changed spelling here would no longer match it. A key newly added to the
// store needs an entry here as well.
constexpr std::string_view kKeys[] = {"Policy",
                                      "Tutorial",
                                      "MusicVol",
                                      "SfxVol",
                                      "Quality",
                                      "QualityLevel",
                                      "QualityLevelChanged",
                                      "Control",
                                      "touchControls",
                                      "cutscene",
                                      "Currency",
                                      "peviousreward",
                                      "Mode",
                                      "LevelSelect",
                                      "Unlockelvel",
                                      "PlayAnyLevel",
                                      "SelectedModeIndex",
                                      "FreeModePlayedOnce",
                                      "Multiplayer",
                                      "EndlessPlayedOnce",
                                      "letter",
                                      "Campos",
                                      "SelectedPlayerAi",
                                      "bestDistance",
                                      "SelectedPlayer",
                                      "TotalCash",
                                      "SelectedCatagory",
                                      "coins",
                                      "selectedCar",
                                      "currentStreak",
                                      "lastClaimTime",
                                      "Rate_Stars",
                                      "TuktukOwned",
                                      "AutoRikshawOwned",
                                      "ERikshawOwned",
                                      "TuktukIsUnlocked",
                                      "AutoRikshawIsUnlocked",
                                      "ERikshawIsUnlocked"};

// The empty test is needed because std::all_of is true for an empty range, which would let a
// family name without its number pass. The cast is needed because std::isdigit is undefined for
// negative char values.
bool AllDigits(std::string_view s) {
  return !s.empty() &&
         std::all_of(s.begin(), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

bool IsProgressKey(std::string_view name) {
  if (std::find(std::begin(kKeys), std::end(kKeys), name) != std::end(kKeys)) return true;
  // "SelectedPlayer" followed by a store category.
  constexpr std::string_view kSelected = "SelectedPlayer";
  // "SelectedPlayer2" leaves "2" and matches, while "SelectedPlayer2x" does not. The bare
  // "SelectedPlayer" and "SelectedPlayerAi" match through the table instead.
  if (name.starts_with(kSelected) && AllDigits(name.substr(kSelected.size()))) return true;
  // "Catagory" c "ElementLock" e.
  constexpr std::string_view kCategory = "Catagory";
  constexpr std::string_view kLock = "ElementLock";
  if (name.starts_with(kCategory)) {
    const std::string_view rest = name.substr(kCategory.size());
    const size_t at = rest.find(kLock);
    // "Catagory0ElementLock3" leaves "0ElementLock3": the lock word starts at 1 and is 11
    // characters long, so "0" and "3" are tested. The npos test comes first because no valid
    // position can be computed from npos.
    if (at != std::string_view::npos && AllDigits(rest.substr(0, at)) &&
        AllDigits(rest.substr(at + kLock.size())))
      return true;
  }
  return false;
}

}  // namespace rk
