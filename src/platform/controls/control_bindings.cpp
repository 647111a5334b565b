#include "platform/controls/control_bindings.h"

#include <cctype>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/input/key_names.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

[[maybe_unused]] const bool kResetPerRun =
    AppRun::OnBegin([] { ControlBindings::current() = ControlBindings(); });

bool IsHostKey(std::string_view key) { return key == "f1" || key == "f11" || key == "f12"; }

}  // namespace

ControlBindings::ControlBindings() { ResetAll(); }

ControlBindings& ControlBindings::current() {
  static ControlBindings bindings;
  return bindings;
}

bool ControlBindings::BindKey(ControlAction action, std::string_view key, std::string* message) {
  const auto refuse = [message](std::string why) {
    if (message) *message = std::move(why);
    return false;
  };
  if (!KeyIndex(key)) return refuse("\"" + std::string(key) + "\" is not a key the game knows");
  if (IsHostKey(key)) return refuse(Label(key) + " is kept for the inspector, full screen and screenshots");
  if (const auto other = ActionOfKey(key); other && *other != action)
    return refuse(Label(key) + " is already bound to " + std::string(InfoOf(*other).label));
  keys_[Index(action)] = std::string(key);
  return true;
}

bool ControlBindings::BindPad(ControlAction action, std::string_view control, std::string* message) {
  const auto refuse = [message](std::string why) {
    if (message) *message = std::move(why);
    return false;
  };
  if (!IsPadControl(control)) return refuse("\"" + std::string(control) + "\" is not a pad control");
  if (const auto other = ActionOfPad(control); other && *other != action)
    return refuse(Label(control) + " is already bound to " + std::string(InfoOf(*other).label));
  pads_[Index(action)] = std::string(control);
  return true;
}

namespace {

// Puts `want` on slot `a` of `slots`. An action that holds it takes its own default when that is free,
// else the key `a` gives up, so that no name is bound twice.
void ResetSlot(std::array<std::string, kControlActionCount>& slots, size_t a, const std::string& want,
               const std::string& other_default_of_holder) {
  for (size_t b = 0; b < slots.size(); ++b) {
    if (b == a || slots[b] != want) continue;
    bool default_free = true;
    for (size_t c = 0; c < slots.size(); ++c)
      if (c != b && slots[c] == other_default_of_holder) default_free = false;
    slots[b] = default_free ? other_default_of_holder : slots[a];
  }
  slots[a] = want;
}

}  // namespace

void ControlBindings::Reset(ControlAction action) {
  const ControlActionInfo& info = InfoOf(action);
  const size_t a = Index(action);
  const std::string key(info.defaultKey), pad(info.defaultPad);
  if (const auto holder = ActionOfKey(key); holder && *holder != action)
    ResetSlot(keys_, a, key, std::string(InfoOf(*holder).defaultKey));
  else
    keys_[a] = key;
  if (const auto holder = ActionOfPad(pad); holder && *holder != action)
    ResetSlot(pads_, a, pad, std::string(InfoOf(*holder).defaultPad));
  else
    pads_[a] = pad;
}

void ControlBindings::ResetAll() {
  for (ControlAction a : AllControlActions()) {
    keys_[Index(a)] = std::string(InfoOf(a).defaultKey);
    pads_[Index(a)] = std::string(InfoOf(a).defaultPad);
  }
}

std::optional<ControlAction> ControlBindings::ActionOfKey(std::string_view key) const {
  for (ControlAction a : AllControlActions())
    if (keys_[Index(a)] == key) return a;
  return std::nullopt;
}

std::optional<ControlAction> ControlBindings::ActionOfPad(std::string_view control) const {
  for (ControlAction a : AllControlActions())
    if (pads_[Index(a)] == control) return a;
  return std::nullopt;
}

void ControlBindings::Load(const ProgressStore& store) {
  ResetAll();
  // Stored bindings are taken in two passes: first every action's stored name is cleared from the
  // defaults, so that a swap (Left on "right", Right on "left") loads whole.
  std::array<std::optional<std::string>, kControlActionCount> keys, pads;
  for (ControlAction a : AllControlActions()) {
    if (store.HasKey(KeyStoreKey(a))) keys[Index(a)] = store.GetString(KeyStoreKey(a));
    if (store.HasKey(PadStoreKey(a))) pads[Index(a)] = store.GetString(PadStoreKey(a));
  }
  for (ControlAction a : AllControlActions()) {
    if (keys[Index(a)]) keys_[Index(a)].clear();
    if (pads[Index(a)]) pads_[Index(a)].clear();
  }
  for (ControlAction a : AllControlActions()) {
    std::string why;
    if (const auto& k = keys[Index(a)]; k && !BindKey(a, *k, &why)) {
      log::warn("controls: " + KeyStoreKey(a) + ": " + why + "; the default stays");
      if (!ActionOfKey(InfoOf(a).defaultKey)) keys_[Index(a)] = std::string(InfoOf(a).defaultKey);
    }
    if (const auto& p = pads[Index(a)]; p && !BindPad(a, *p, &why)) {
      log::warn("controls: " + PadStoreKey(a) + ": " + why + "; the default stays");
      if (!ActionOfPad(InfoOf(a).defaultPad)) pads_[Index(a)] = std::string(InfoOf(a).defaultPad);
    }
  }
}

void ControlBindings::Save(ControlAction action, ProgressStore& store) const {
  store.SetString(KeyStoreKey(action), key(action));
  store.SetString(PadStoreKey(action), pad(action));
}

std::string ControlBindings::KeyStoreKey(ControlAction action) {
  return "KeyBinding" + std::string(InfoOf(action).name);
}
std::string ControlBindings::PadStoreKey(ControlAction action) {
  return "PadBinding" + std::string(InfoOf(action).name);
}

std::string ControlBindings::Label(std::string_view name) {
  std::string s(name);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace rk
