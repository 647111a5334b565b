#pragma once
// The next traffic light on the minimap: the nearest traffic light ahead of the rickshaw along the
// guidance route of the leg being driven, marked on the minimap layer by a light head seen from above. The
// marker reads without colour too, like the heads on the poles: its lamps lie along the rickshaw's heading
// (the top of the minimap), the red one ahead with a stop bar across it when lit, the amber one a diamond,
// the green one behind; the lit lamp is bright, the others dark.
//
// A light is on the route where one of its stop lines (its red-light volumes) lies within `reach` of a
// segment of the guidance line and faces along it: a junction's line only for drivers coming into the
// junction, a light of one road both ways. The marker stands over that stop line and shows the light of the
// line's axis. Once the rickshaw passes the stop line the marker moves to the next light ahead; with no
// guidance active or no light ahead it is hidden.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class MinimapNavigation;
class SignalHead;
class TrafficSignal;

class NextSignalMarker : public Component {
 public:
  std::vector<Ref<MinimapNavigation>> guides;  // every leg's guidance; the active one is followed
  std::vector<Ref<TrafficSignal>> signals;     // the map's junction lights and the levels' lights
  Ref<SignalHead> head;  // the marker's lamps; its object is shown while a light is ahead
  float reach = 4.0f;    // m from a stop line's centre to the route line to count
  float height = 22.0f;  // m above the stop line, over the roofs and the guidance line

  // What the marker shows, for the HUD and for scenarios.
  std::string signal;      // name of the light's object, "" when none is ahead
  std::string state;       // "red", "amber" or "green" as the route's axis shows it, "" when none
  int axis = -1;           // 0 roads along z, 1 roads along x; -1 when none
  float distance = -1.0f;  // m along the route from the rickshaw to the stop line; -1 when none

  // Finds the next light and puts the marker on it at once.
  void Refresh();

  void LateUpdate() override { Refresh(); }

 private:
  void Hide();
};

}  // namespace rk
