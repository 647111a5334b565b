/*
 * Turns a rickshaw's identifier into its progress-store keys and reads or writes the unlock key.
 * Both keys start with RickShawsIDName, so changing a returned name would cut players off from
 * what they have saved.
 */
#include "frontend/rikshaw_stats.h"

#include "platform/core/registry.h"
#include "platform/store/progress_store.h"

namespace rk {

std::string RickShawsIDName(RickShawsID id) {
  switch (id) {
    case RickShawsID::Tuktuk:
      return "Tuktuk";
    case RickShawsID::AutoRikshaw:
      return "AutoRikshaw";
    case RickShawsID::ERikshaw:
      return "ERikshaw";
  }
  // Reached only by a value outside the enum, such as one cast from a bad number; its keys would
  // then begin with "Unknown".
  return "Unknown";
}

std::string RikshawStats::OwnedKey() const { return RickShawsIDName(vehicleIdentifier) + "Owned"; }

// The suffix is the name of value 0 of the game's key-suffix list, which has no other value.
std::string RikshawStats::UnlockedKey() const { return RickShawsIDName(vehicleIdentifier) + "IsUnlocked"; }

// A free rickshaw counts as unlocked without the store being read.
bool RikshawStats::IsUnlocked() const { return isFree || ProgressPrefs::Get().GetInt(UnlockedKey(), 0) == 1; }

// Writes the unlock key only; OwnedKey's entry is untouched.
void RikshawStats::UnLock() { ProgressPrefs::Get().SetInt(UnlockedKey(), 1); }

RK_REGISTER(RikshawStats) {
  r.field("vehicleIdentifier", &RikshawStats::vehicleIdentifier);
  r.field("Price", &RikshawStats::Price);
  r.field("isFree", &RikshawStats::isFree);
  r.field("Speed", &RikshawStats::Speed);
  r.field("Grip", &RikshawStats::Grip);
  r.field("brake", &RikshawStats::brake);
  r.field("Accelration", &RikshawStats::Accelration);
  r.op("IsUnlocked", &RikshawStats::IsUnlocked);
  r.op("UnLock", &RikshawStats::UnLock);
}

RK_REGISTER(Rikshaw) { r.field("_RikshawStats", &Rikshaw::_RikshawStats); }

}  // namespace rk
