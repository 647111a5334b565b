#pragma once
// RikshawSelection: the showroom screen. Shows one rickshaw at a time (browsing wraps at both ends) with
// its four figures as " %" texts and bars, the player's coins, and either Buy with the price or Select.
// Buying needs strictly more coins than the price (with exactly the price the coin shop opens instead) and
// does not select; Select stores the index under "SelectedPlayer" and opens the mode screen. Everything
// shown is recomputed from the stats and the progress store by DisplayStats().
#include <vector>

#include "frontend/rikshaw_stats.h"
#include "platform/core/component.h"

namespace rk {

class GameObject;
class Image;
class Text;

class RikshawSelection : public Component {
 public:
  static inline RikshawSelection* Instance = nullptr;

  std::vector<Ref<Rikshaw>> _vehicle;  // browsing order; index = the value under "SelectedPlayer" (scene)
  int VehicleID = 0;                   // the rickshaw on show
  Ref<Text> Speed, Grip, Brake, Accelration;
  Ref<Text> Price;  // its parent object is the price label
  Ref<Text> Coins;
  Ref<Image> SpeedBar, GripBar, BrakeBar, AccelrationBar;  // filled to figure / 100
  Ref<GameObject> Buy, Select;                             // exactly one is active
  Ref<GameObject> congrats;                                // shown after a purchase
  std::vector<Ref<GameObject>> RikhshawModels;             // one model per rickshaw, same order (scene)

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void DisplayStats();
  void PositiveIncr();
  void NegativeIncr();
  void OnClickBuy();
  void SelectRikshaw();
  void TryThisRikshaw();
  void GiveRewaredVideoRewards();
  void WatchVideo();
  // The congratulation panel's OK.
  void CloseCongrats();

 private:
  const RikshawStats* Shown() const;
};

// The index under "SelectedPlayer" (default 0), for a list of `count` rickshaws. A stored value outside
// 0..count-1 is clamped into it with one log line; the stored value itself is left alone.
int ReadSelectedPlayer(int count);

}  // namespace rk
