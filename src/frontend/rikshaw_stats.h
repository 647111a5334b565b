#pragma once
// RikshawStats: one rickshaw's data asset: its identifier, price and four performance figures (0-100,
// shown as percentages). Rikshaw: the showroom entry that carries it, with no behaviour of its own.
//
// The showroom decides ownership by the price and the "<name>Owned" key alone; IsUnlocked / UnLock keep
// the second key, "<name>IsUnlocked", that nothing in the showroom reads.
#include <string>

#include "frontend/rickshaws_id.h"
#include "platform/core/component.h"

namespace rk {

class RikshawStats : public Component {
 public:
  RickShawsID vehicleIdentifier = RickShawsID::Tuktuk;
  int Price = 0;             // coins; 0 means owned from the start
  bool isFree = false;       // free without purchase (IsUnlocked only)
  float Speed = 0.0f;        // 0-100
  float Grip = 0.0f;         // 0-100
  float brake = 0.0f;        // 0-100
  float Accelration = 0.0f;  // 0-100

  bool IsUnlocked() const;
  void UnLock();

  // "TuktukOwned": 1 once bought.
  std::string OwnedKey() const;
  // "TuktukIsUnlocked".
  std::string UnlockedKey() const;
};

class Rikshaw : public Component {
 public:
  Ref<RikshawStats> _RikshawStats;
};

}  // namespace rk
