#pragma once
// A signalled junction of the open map. Roads along z (north-south, axis 0) and roads along x (east-west,
// axis 1) take turns: green, amber, then red while the other axis has its turn, with a short all-red
// between turns so the junction clears. Each road into the junction has a red-light volume (tag
// "redlight", on only while its axis shows red) and a light head that shows the state three ways: by
// colour, by which lamp is lit (top red, middle amber, bottom green) and by shape (a stop bar across the
// red lamp, a diamond amber lamp, a round green lamp), so a colour-blind driver reads it too.
#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

enum class SignalLight { Green, Amber, Red };
const char* SignalLightName(SignalLight light);  // "green", "amber", "red"

class MeshRenderer;

// One light head on its pole: three lamps, top to bottom, and the stop bar.
class SignalHead : public Component {
 public:
  std::array<Ref<MeshRenderer>, 3> lamps;  // 0 top (red), 1 middle (amber), 2 bottom (green)
  Ref<GameObject> stopBar;                 // shown across the top lamp at red
  std::string state = "red";               // what it shows: "red", "amber" or "green"
  int litLamp = 0;                         // 0 top, 1 middle, 2 bottom

  void Show(SignalLight light);
};

class TrafficSignal : public Component {
 public:
  float greenSeconds = 12.0f;        // s per axis
  float amberSeconds = 3.0f;         // s per axis
  float allRedSeconds = 2.0f;        // s between the turns
  float time = 0.0f;                 // s into the cycle; the cycle starts with axis 0 green
  std::string northSouth = "green";  // what axis 0 shows
  std::string eastWest = "red";      // what axis 1 shows

  // Per axis, the red-light volumes and the heads of its roads.
  std::array<std::vector<Ref<GameObject>>, 2> volumes;
  std::array<std::vector<Ref<SignalHead>>, 2> heads;

  float cycleSeconds() const { return 2.0f * (greenSeconds + amberSeconds + allRedSeconds); }
  // What `axis` shows at `t` seconds into the cycle.
  SignalLight LightAt(int axis, float t) const;
  SignalLight Light(int axis) const { return LightAt(axis, time); }

  // Puts the cycle at `t` seconds (wrapped) and shows it at once.
  void SetTime(float t);
  // Puts the cycle at the start of `axis`'s red (the other axis then turns green after the all-red).
  void ForceRed(int axis);

  void Start() override;
  void Update() override;

 private:
  void Apply();
  std::array<SignalLight, 2> shown_{SignalLight::Red, SignalLight::Red};
  bool applied_ = false;
};

}  // namespace rk
