/*
 * Runs a two-axis junction from a single clock: the light of an axis is worked out from the time
 * in the cycle instead of being stepped from state to state. Update, SetTime and ForceRed move
 * that clock, then Apply compares the resulting lights with those last shown. Only a changed light
 * is passed on to the red-light volumes and the heads.
 */
#include "career/traffic_signal.h"

#include <cmath>

#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"

namespace rk {
namespace {

// Lamp colours lit and dark: a dark lamp keeps a little of its colour so the head reads as a light.
constexpr glm::vec4 kLit[3] = {
    {1.0f, 0.12f, 0.08f, 1.0f}, {1.0f, 0.70f, 0.05f, 1.0f}, {0.10f, 0.95f, 0.35f, 1.0f}};
constexpr glm::vec4 kDark[3] = {
    {0.25f, 0.06f, 0.05f, 1.0f}, {0.25f, 0.18f, 0.04f, 1.0f}, {0.04f, 0.22f, 0.08f, 1.0f}};

int LampOf(SignalLight light) {
  switch (light) {
    case SignalLight::Red:
      return 0;
    case SignalLight::Amber:
      return 1;
    case SignalLight::Green:
      return 2;
  }
  return 0;
}

}  // namespace

const char* SignalLightName(SignalLight light) {
  switch (light) {
    case SignalLight::Green:
      return "green";
    case SignalLight::Amber:
      return "amber";
    case SignalLight::Red:
      return "red";
  }
  return "red";
}

void SignalHead::Show(SignalLight light) {
  litLamp = LampOf(light);
  state = SignalLightName(light);
  for (int i = 0; i < 3; ++i)
    if (MeshRenderer* m = lamps[static_cast<size_t>(i)].get()) m->color = i == litLamp ? kLit[i] : kDark[i];
  if (GameObject* bar = stopBar.get()) bar->SetActive(light == SignalLight::Red);
}

// Axis 1 follows the same pattern one turn later. With the default 12, 3 and 2 seconds a turn is
// 17 and the cycle 34, so at t = 20 axis 1 is 3 seconds into its green while axis 0 is red. A zero
// cycle makes fmod return NaN, the comparisons all fail and the result is Red.
SignalLight TrafficSignal::LightAt(int axis, float t) const {
  const float turn = greenSeconds + amberSeconds + allRedSeconds;
  const float cycle = cycleSeconds();
  float local = std::fmod(t - (axis == 0 ? 0.0f : turn), cycle);
  if (local < 0.0f) local += cycle;
  if (local < greenSeconds) return SignalLight::Green;
  if (local < greenSeconds + amberSeconds) return SignalLight::Amber;
  return SignalLight::Red;
}

void TrafficSignal::SetTime(float t) {
  const float cycle = cycleSeconds();
  time = cycle > 0.0f ? std::fmod(t, cycle) : 0.0f;
  // fmod keeps the sign of t, so -5 in a 34 second cycle becomes 29.
  if (time < 0.0f) time += cycle;
  Apply();
}

void TrafficSignal::ForceRed(int axis) {
  const float turn = greenSeconds + amberSeconds + allRedSeconds;
  // With the default durations this is 15 for axis 0 and 32 for axis 1, each two seconds before
  // the other axis turns green.
  SetTime((axis == 0 ? 0.0f : turn) + greenSeconds + amberSeconds);
}

void TrafficSignal::Start() { SetTime(time); }

void TrafficSignal::Update() {
  if (cycleSeconds() <= 0.0f) return;
  time += Time::deltaTime;
  if (time >= cycleSeconds()) time -= cycleSeconds();
  Apply();
}

void TrafficSignal::Apply() {
  for (int axis = 0; axis < 2; ++axis) {
    const SignalLight light = Light(axis);
    // shown_ starts as Red for both axes, so without applied_ an axis that is red at the first
    // call would be skipped and its volumes and heads left as they were.
    if (applied_ && light == shown_[static_cast<size_t>(axis)]) continue;
    shown_[static_cast<size_t>(axis)] = light;
    (axis == 0 ? northSouth : eastWest) = SignalLightName(light);
    for (const Ref<GameObject>& v : volumes[static_cast<size_t>(axis)])
      if (GameObject* o = v.get()) o->SetActive(light == SignalLight::Red);
    for (const Ref<SignalHead>& h : heads[static_cast<size_t>(axis)])
      if (SignalHead* head = h.get()) head->Show(light);
  }
  applied_ = true;
}

RK_REGISTER(SignalHead) {
  r.field("state", &SignalHead::state);
  r.field("litLamp", &SignalHead::litLamp);
  r.field("stopBar", &SignalHead::stopBar);
}

RK_REGISTER(TrafficSignal) {
  r.field("greenSeconds", &TrafficSignal::greenSeconds);
  r.field("amberSeconds", &TrafficSignal::amberSeconds);
  r.field("allRedSeconds", &TrafficSignal::allRedSeconds);
  r.field("time", &TrafficSignal::time);
  r.field("northSouth", &TrafficSignal::northSouth);
  r.field("eastWest", &TrafficSignal::eastWest);
  r.op("SetTime", &TrafficSignal::SetTime);
  r.op("ForceRed", &TrafficSignal::ForceRed);
}

}  // namespace rk
