/*
 * Shows the current key, second key and pad bindings, changes them on request, and reports the
 * frame-rate switch. A rebind runs in two halves: Rebind records the action and slot in the
 * waiting fields and arms the router, then the router's callback reads those fields back, binds,
 * saves and refreshes the labels. An empty `waitingFor` means no press is expected. The bindings,
 * the frame-rate state and the progress store are shared, and this component keeps no copy of
 * them.
 */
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
  // Both texts are compared before writing, so a label is touched only when its wording changes.
  if (Text* label = frameRateLabel.get()) {
    const char* text = AdaptiveFrameRate::enabled ? "Hold 60 fps: ON" : "Hold 60 fps: OFF";
    if (label->text != text) label->text = text;
  }
  Text* status = frameRateStatus.get();
  if (!status) return;
  const std::string text = FrameRateStatusText();
  if (status->text != text) status->text = text;
}

// After the off case, the strongest measure is tested first and the first match wins, so a cap
// hides any mention of anti-aliasing. The scale is rounded: a `drawnScale` of 0.666 reads "drawing
// at 67%", where truncation would give 66%.
std::string ControlSettings::FrameRateStatusText() {
  using A = AdaptiveFrameRate;
  if (!A::enabled) return "Off: the picture keeps the quality's size";
  const std::string drawing =
      fmt::format("drawing at {}%", static_cast<int>(std::lround(A::drawnScale * 100.0f)));
  if (A::frameCap > 0) {
    // Past the cap only the scale below the floor is news: the floor and anti-aliasing went before it.
    const std::string capped = fmt::format("Active: capped at a steady {} fps", A::frameCap);
    return A::deepSteps > 0 ? capped + " and " + drawing : capped;
  }
  if (A::antialiasOff)
    return A::scaleSteps > 0 ? "Active: " + drawing + " and anti-aliasing off to hold 60 fps"
                             : std::string("Active: anti-aliasing off to hold 60 fps");
  if (A::scaleSteps > 0) return "Active: " + drawing + " to hold 60 fps";
  return "On: nothing lowered";
}

// Leaving the screen ends a wait for a press and closes the panel: the next visit starts on the screen.
void ControlSettings::OnDisable() { CloseControls(); }

void ControlSettings::Say(const std::string& text) {
  if (Text* m = message.get()) m->text = text;
}

void ControlSettings::Refresh() {
  const ControlBindings& b = ControlBindings::current();
  const auto show = [](const std::vector<Ref<Text>>& labels, size_t i, const std::string& name) {
    // The index is the action's numeric value. A list that is too short or an unset label skips
    // that row, and an unbound slot shows "-".
    if (i < labels.size())
      if (Text* t = labels[i].get()) t->text = name.empty() ? "-" : ControlBindings::Label(name);
  };
  for (ControlAction a : AllControlActions()) {
    const size_t i = static_cast<size_t>(a);
    show(keyLabels, i, b.key(a));
    show(secondKeyLabels, i, b.secondKey(a));
    show(padLabels, i, b.pad(a));
  }
}

void ControlSettings::RebindKey(std::string action) { Rebind(action, Slot::Key); }
void ControlSettings::RebindSecondKey(std::string action) { Rebind(action, Slot::SecondKey); }
void ControlSettings::RebindPad(std::string action) { Rebind(action, Slot::Pad); }

// Rebind sets at most one of the two flags; neither set means the first key.
ControlSettings::Slot ControlSettings::waitingSlot() const {
  return waitingForPad ? Slot::Pad : waitingForSecond ? Slot::SecondKey : Slot::Key;
}

// An unknown name or a missing router returns before anything is stored, so a wait already in
// progress stays as it was.
void ControlSettings::Rebind(const std::string& action, Slot slot) {
  const auto a = ControlActionNamed(action);
  ControlRouter* router = ControlRouter::current();
  if (!a || !router) return;
  // Set before the capture is armed, because the callback works out from these three fields what
  // the press is for.
  waitingFor = action;
  waitingForPad = slot == Slot::Pad;
  waitingForSecond = slot == Slot::SecondKey;
  Say((slot == Slot::Pad         ? "Press a pad button for "
       : slot == Slot::SecondKey ? "Press a second key for "
                                 : "Press a key for ") +
      Label(*a));
  // The press arrives between frames; this row may be gone by then.
  Ref<ControlSettings> self(this);
  router->CaptureNext([self](ControlRouter::Device device, const std::string& name) {
    ControlSettings* s = self.get();
    // An empty `waitingFor` means the wait was cancelled, so a press that still arrives is
    // dropped.
    if (!s || s->waitingFor.empty()) return;
    const bool pad = device == ControlRouter::Device::Pad;
    // A copy, since `waitingFor` is cleared below while the name is still needed for the bind.
    const std::string action = s->waitingFor;
    const Slot slot = s->waitingSlot();
    // For example, a keyboard press while a pad control is awaited gives `pad` false with the Pad
    // slot, so the same request is armed again and nothing is bound.
    if (pad != (slot == Slot::Pad)) {
      s->Rebind(action, slot);  // the other device: still waiting
      return;
    }
    // Cleared before binding, so a refused press ends the wait too and the player has to press the
    // row's button again.
    s->waitingFor.clear();
    // Rebind stored the name only after it had resolved to an action, which this dereference
    // relies on.
    const ControlAction a = *ControlActionNamed(action);
    ControlBindings& b = ControlBindings::current();
    std::string why;
    const bool ok = slot == Slot::Pad         ? b.BindPad(a, name, &why)
                    : slot == Slot::SecondKey ? b.BindSecondKey(a, name, &why)
                                              : b.BindKey(a, name, &why);
    // On refusal `why` becomes the message, and neither the store nor the labels are touched.
    if (!ok) {
      s->Say(why);
      return;
    }
    b.Save(a, ProgressPrefs::Get());
    s->Refresh();
    s->Say(Label(a) + ": " + ControlBindings::Label(name));
  });
}

// Doing nothing without a wait lets the reset and close paths call this freely, and leaves alone a
// capture this component did not ask for.
void ControlSettings::CancelRebind() {
  if (waitingFor.empty()) return;
  waitingFor.clear();
  if (ControlRouter* router = ControlRouter::current()) router->CancelCapture();
}

void ControlSettings::ResetBinding(std::string action) {
  const auto a = ControlActionNamed(action);
  if (!a) return;
  // Ends the wait first, so a late press cannot bind over the defaults about to be restored.
  CancelRebind();
  ControlBindings& b = ControlBindings::current();
  b.Reset(*a);
  // A reset may move another action off the default: every row is written again.
  for (ControlAction each : AllControlActions()) b.Save(each, ProgressPrefs::Get());
  Refresh();
  // The second key may be empty and then drops out of the message, along with its comma.
  const std::string second = b.secondKey(*a).empty() ? "" : ", " + ControlBindings::Label(b.secondKey(*a));
  Say(Label(*a) + ": back to " + ControlBindings::Label(b.key(*a)) + second + " and " +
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
  // Clears what an earlier visit left in the message line.
  Say("");
}

void ControlSettings::CloseControls() {
  // Cancelled before hiding, so no press is captured for a panel that can no longer be seen.
  CancelRebind();
  if (GameObject* p = controlsPanel.get()) p->SetActive(false);
}

void ControlSettings::SetAdaptiveFrameRate(bool on) {
  AdaptiveFrameRate::enabled = on;
  ProgressPrefs::Get().SetInt(kAdaptiveFrameRateKey, on ? 1 : 0);
  // Rewrites the label and status now instead of at the next frame's update.
  Update();
}

RK_REGISTER(ControlSettings) {
  r.field("keyLabels", &ControlSettings::keyLabels);
  r.field("secondKeyLabels", &ControlSettings::secondKeyLabels);
  r.field("padLabels", &ControlSettings::padLabels);
  r.field("message", &ControlSettings::message);
  r.field("controlsPanel", &ControlSettings::controlsPanel);
  r.field("frameRateLabel", &ControlSettings::frameRateLabel);
  r.field("frameRateStatus", &ControlSettings::frameRateStatus);
  r.field("waitingFor", &ControlSettings::waitingFor);
  r.field("waitingForPad", &ControlSettings::waitingForPad);
  r.field("waitingForSecond", &ControlSettings::waitingForSecond);
  r.op("RebindKey", &ControlSettings::RebindKey);
  r.op("RebindSecondKey", &ControlSettings::RebindSecondKey);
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
