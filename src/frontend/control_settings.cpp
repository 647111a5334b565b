#include "frontend/control_settings.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/controls/control_bindings.h"
#include "platform/controls/control_router.h"
#include "platform/core/registry.h"
#include "platform/render/frame_rate_governor.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

std::string Label(ControlAction a) { return std::string(InfoOf(a).label); }

}  // namespace

bool ControlSettings::AdaptiveOn() { return AdaptiveFrameRate::enabled; }

void ControlSettings::Start() { Refresh(); }

void ControlSettings::Update() {
  if (Text* label = frameRateLabel.get()) {
    const char* text = AdaptiveFrameRate::enabled ? "Hold 60 fps: ON" : "Hold 60 fps: OFF";
    if (label->text != text) label->text = text;
  }
  Text* status = frameRateStatus.get();
  if (!status) return;
  std::string text;
  if (!AdaptiveFrameRate::enabled)
    text = "Off: the picture keeps the quality's size";
  else if (AdaptiveFrameRate::frameCap > 0)
    text = fmt::format("Active: capped at a steady {} fps", AdaptiveFrameRate::frameCap);
  else if (AdaptiveFrameRate::scaleSteps > 0)
    text = fmt::format("Active: drawing at {}% to hold 60 fps",
                       static_cast<int>(std::lround(AdaptiveFrameRate::drawnScale * 100.0f)));
  else
    text = "On: nothing lowered";
  if (status->text != text) status->text = text;
}

// Leaving the screen ends a wait for a press and closes the panel: the next visit starts on the screen.
void ControlSettings::OnDisable() { CloseControls(); }

void ControlSettings::Say(const std::string& text) {
  if (Text* m = message.get()) m->text = text;
}

void ControlSettings::Refresh() {
  const ControlBindings& b = ControlBindings::current();
  for (ControlAction a : AllControlActions()) {
    const size_t i = static_cast<size_t>(a);
    if (i < keyLabels.size())
      if (Text* t = keyLabels[i].get()) t->text = b.key(a).empty() ? "-" : ControlBindings::Label(b.key(a));
    if (i < padLabels.size())
      if (Text* t = padLabels[i].get()) t->text = b.pad(a).empty() ? "-" : ControlBindings::Label(b.pad(a));
  }
}

void ControlSettings::RebindKey(std::string action) { Rebind(action, false); }
void ControlSettings::RebindPad(std::string action) { Rebind(action, true); }

void ControlSettings::Rebind(const std::string& action, bool pad) {
  const auto a = ControlActionNamed(action);
  ControlRouter* router = ControlRouter::current();
  if (!a || !router) return;
  waitingFor = action;
  waitingForPad = pad;
  Say((pad ? "Press a pad button for " : "Press a key for ") + Label(*a));
  // The press arrives between frames; this row may be gone by then.
  Ref<ControlSettings> self(this);
  router->CaptureNext([self](ControlRouter::Device device, const std::string& name) {
    ControlSettings* s = self.get();
    if (!s || s->waitingFor.empty()) return;
    const bool pad = device == ControlRouter::Device::Pad;
    const std::string action = s->waitingFor;
    if (pad != s->waitingForPad) {
      s->Rebind(action, s->waitingForPad);  // the other device: still waiting
      return;
    }
    s->waitingFor.clear();
    const ControlAction a = *ControlActionNamed(action);
    ControlBindings& b = ControlBindings::current();
    std::string why;
    const bool ok = pad ? b.BindPad(a, name, &why) : b.BindKey(a, name, &why);
    if (!ok) {
      s->Say(why);
      return;
    }
    b.Save(a, ProgressPrefs::Get());
    s->Refresh();
    s->Say(Label(a) + ": " + ControlBindings::Label(name));
  });
}

void ControlSettings::CancelRebind() {
  if (waitingFor.empty()) return;
  waitingFor.clear();
  if (ControlRouter* router = ControlRouter::current()) router->CancelCapture();
}

void ControlSettings::ResetBinding(std::string action) {
  const auto a = ControlActionNamed(action);
  if (!a) return;
  CancelRebind();
  ControlBindings& b = ControlBindings::current();
  b.Reset(*a);
  // A reset may move another action off the default: every row is written again.
  for (ControlAction each : AllControlActions()) b.Save(each, ProgressPrefs::Get());
  Refresh();
  Say(Label(*a) + ": back to " + ControlBindings::Label(b.key(*a)) + " and " +
      ControlBindings::Label(b.pad(*a)));
}

void ControlSettings::ResetAllBindings() {
  CancelRebind();
  ControlBindings& b = ControlBindings::current();
  b.ResetAll();
  for (ControlAction a : AllControlActions()) b.Save(a, ProgressPrefs::Get());
  Refresh();
  Say("Every control is back to its default");
}

void ControlSettings::OpenControls() {
  if (GameObject* p = controlsPanel.get()) p->SetActive(true);
  Refresh();
  Say("");
}

void ControlSettings::CloseControls() {
  CancelRebind();
  if (GameObject* p = controlsPanel.get()) p->SetActive(false);
}

void ControlSettings::SetAdaptiveFrameRate(bool on) {
  AdaptiveFrameRate::enabled = on;
  ProgressPrefs::Get().SetInt(kAdaptiveFrameRateKey, on ? 1 : 0);
  Update();
}

RK_REGISTER(ControlSettings) {
  r.field("keyLabels", &ControlSettings::keyLabels);
  r.field("padLabels", &ControlSettings::padLabels);
  r.field("message", &ControlSettings::message);
  r.field("controlsPanel", &ControlSettings::controlsPanel);
  r.field("frameRateLabel", &ControlSettings::frameRateLabel);
  r.field("frameRateStatus", &ControlSettings::frameRateStatus);
  r.field("waitingFor", &ControlSettings::waitingFor);
  r.field("waitingForPad", &ControlSettings::waitingForPad);
  r.op("RebindKey", &ControlSettings::RebindKey);
  r.op("RebindPad", &ControlSettings::RebindPad);
  r.op("ResetBinding", &ControlSettings::ResetBinding);
  r.op("ResetAllBindings", &ControlSettings::ResetAllBindings);
  r.op("CancelRebind", &ControlSettings::CancelRebind);
  r.op("OpenControls", &ControlSettings::OpenControls);
  r.op("CloseControls", &ControlSettings::CloseControls);
  r.op("SetAdaptiveFrameRate", &ControlSettings::SetAdaptiveFrameRate);
  r.op("ToggleAdaptiveFrameRate", &ControlSettings::ToggleAdaptiveFrameRate);
}

}  // namespace rk
