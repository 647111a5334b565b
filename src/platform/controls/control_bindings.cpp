/*
 * Keeps the tables of key and pad names behind the player's actions and moves them to and from the
 * progress store. Key slots lie in one array, ten first keys and then ten second keys, so slot %
 * 10 gives the action; the pad slots have an array of their own. The bind calls check a name
 * against the slots already filled before they write it, and the lookups by name return the first
 * match, so both rest on a name sitting in one slot. Load starts from the defaults and passes
 * stored names through the same bind calls, while Reset moves names between slots to keep them
 * unique.
 */
#include "platform/controls/control_bindings.h"

#include <cctype>

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/input/key_names.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

// Only the initialiser's side effect matters: it registers the callback that puts the defaults
// back when a run begins. The assignment works in place, so references from current() stay valid.
[[maybe_unused]] const bool kResetPerRun =
    AppRun::OnBegin([] { ControlBindings::current() = ControlBindings(); });

bool IsHostKey(std::string_view key) { return key == "f1" || key == "f11" || key == "f12"; }

}  // namespace

ControlBindings::ControlBindings() { ResetAll(); }

ControlBindings& ControlBindings::current() {
  static ControlBindings bindings;
  return bindings;
}

bool ControlBindings::BindKey(ControlAction action, std::string_view key, std::string* message,
                              KeySlot slot) {
  // The reason is written only on refusal, and a null `message` is allowed.
  const auto refuse = [message](std::string why) {
    if (message) *message = std::move(why);
    return false;
  };
  if (!KeyIndex(key)) return refuse("\"" + std::string(key) + "\" is not a key the game knows");
  if (IsHostKey(key)) return refuse(Label(key) + " is kept for the inspector, full screen and screenshots");
  // The scan covers both key slots of all actions but skips the target slot, so binding its
  // present key again succeeds. A match in slot 11 is reported as 11 % 10 = 1, Steer right.
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key && i != Index(action, slot))
      return refuse(Label(key) + " is already bound to " +
                    std::string(InfoOf(static_cast<ControlAction>(i % kControlActionCount)).label));
  keys_[Index(action, slot)] = std::string(key);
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

// The default of each key slot (first keys, then second keys) and of each pad slot.
std::string DefaultKeyOf(size_t slot) {
  // Slot 11 is past the ten first keys, so it yields Right's second key, "d".
  const ControlActionInfo& info = InfoOf(static_cast<ControlAction>(slot % kControlActionCount));
  return std::string(slot < kControlActionCount ? info.defaultKey : info.defaultSecondKey);
}
std::string DefaultPadOf(size_t slot) {
  return std::string(InfoOf(static_cast<ControlAction>(slot)).defaultPad);
}

// Puts `want` on slot `at` of `slots`. A slot that holds it takes its own default when that is free (or
// none), else the name `at` gives up, so that no name is bound twice.
template <size_t N>
void ResetSlot(std::array<std::string, N>& slots, size_t at, const std::string& want,
               std::string (*default_of)(size_t)) {
  // An empty `want` (no second key by default) skips the search, since several slots may be empty
  // at once.
  for (size_t b = 0; b < N && !want.empty(); ++b) {
    if (b == at || slots[b] != want) continue;
    const std::string own = default_of(b);
    bool free = true;
    for (size_t c = 0; c < N && !own.empty(); ++c)
      if (c != b && slots[c] == own) free = false;
    // With Left on "right" and Right on "left", resetting Left finds Right holding "left". Right's
    // default "right" is still on Left, so Right takes the name Left gives up, again "right". Had
    // Left been on "j", "right" would be free and "j" dropped.
    slots[b] = free ? own : slots[at];
  }
  // Written last, because the fallback above needs the old name of `at`.
  slots[at] = want;
}

}  // namespace

void ControlBindings::Reset(ControlAction action) {
  ResetSlot(keys_, Index(action, KeySlot::First), DefaultKeyOf(Index(action, KeySlot::First)), DefaultKeyOf);
  ResetSlot(keys_, Index(action, KeySlot::Second), DefaultKeyOf(Index(action, KeySlot::Second)),
            DefaultKeyOf);
  ResetSlot(pads_, Index(action), DefaultPadOf(Index(action)), DefaultPadOf);
}

void ControlBindings::ResetAll() {
  // No conflict check is made: this relies on the action table giving no name to two slots.
  for (size_t i = 0; i < keys_.size(); ++i) keys_[i] = DefaultKeyOf(i);
  for (size_t i = 0; i < pads_.size(); ++i) pads_[i] = DefaultPadOf(i);
}

std::optional<ControlAction> ControlBindings::ActionOfKey(std::string_view key) const {
  // Empty slots mean no key; without this test an empty name would match the first of them, by
  // default Up's second.
  if (key.empty()) return std::nullopt;
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return static_cast<ControlAction>(i % kControlActionCount);
  return std::nullopt;
}

std::optional<ControlAction> ControlBindings::ActionOfPad(std::string_view control) const {
  for (ControlAction a : AllControlActions())
    if (pads_[Index(a)] == control) return a;
  return std::nullopt;
}

void ControlBindings::Load(const ProgressStore& store) {
  ResetAll();
  // Stored bindings are taken in two passes: first every slot's stored name is cleared from the
  // defaults, so that a swap (Left on "right", Right on "left") loads whole.
  const auto key_store_key = [](size_t slot) {
    const auto a = static_cast<ControlAction>(slot % kControlActionCount);
    return slot < kControlActionCount ? KeyStoreKey(a) : SecondKeyStoreKey(a);
  };
  // An absent entry keeps the default, whereas a stored empty string is a value of its own.
  std::array<std::optional<std::string>, 2 * kControlActionCount> keys;
  std::array<std::optional<std::string>, kControlActionCount> pads;
  for (size_t i = 0; i < keys.size(); ++i)
    if (store.HasKey(key_store_key(i))) keys[i] = store.GetString(key_store_key(i));
  for (ControlAction a : AllControlActions())
    if (store.HasKey(PadStoreKey(a))) pads[Index(a)] = store.GetString(PadStoreKey(a));
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i]) keys_[i].clear();
  // A default second key gives way to a stored key of that name: a store written before second keys
  // existed keeps its meaning ("d" stored for Horn stays Horn's; Right then has no second key).
  for (size_t i = kControlActionCount; i < keys.size(); ++i)
    for (size_t j = 0; j < keys.size() && !keys[i]; ++j)
      if (keys[j] && *keys[j] == keys_[i]) keys_[i].clear();
  for (ControlAction a : AllControlActions())
    if (pads[Index(a)]) pads_[Index(a)].clear();
  // Slots bind in order, so when two store the same name the earlier one gets it. If only Left is
  // stored, as "right", Right still holds that default; the bind is refused and Left returns to
  // "left".
  for (size_t i = 0; i < keys.size(); ++i) {
    const auto a = static_cast<ControlAction>(i % kControlActionCount);
    const auto slot = i < kControlActionCount ? KeySlot::First : KeySlot::Second;
    std::string why;
    // A second key stored empty is the player's "none".
    if (!keys[i] || (slot == KeySlot::Second && keys[i]->empty()) || BindKey(a, *keys[i], &why, slot))
      continue;
    log::warn("controls: " + key_store_key(i) + ": " + why + "; the default stays");
    // The slot was cleared above, so it stays empty when its default has been taken by another
    // slot.
    if (!ActionOfKey(DefaultKeyOf(i))) keys_[i] = DefaultKeyOf(i);
  }
  for (ControlAction a : AllControlActions()) {
    std::string why;
    if (const auto& p = pads[Index(a)]; p && !BindPad(a, *p, &why)) {
      log::warn("controls: " + PadStoreKey(a) + ": " + why + "; the default stays");
      if (!ActionOfPad(InfoOf(a).defaultPad)) pads_[Index(a)] = std::string(InfoOf(a).defaultPad);
    }
  }
}

void ControlBindings::Save(ControlAction action, ProgressStore& store) const {
  store.SetString(KeyStoreKey(action), key(action));
  // An empty second key is written too; if it were left out, Load would bring back the default,
  // such as "a" for Left.
  store.SetString(SecondKeyStoreKey(action), secondKey(action));
  store.SetString(PadStoreKey(action), pad(action));
}

std::string ControlBindings::KeyStoreKey(ControlAction action) {
  // The action's table name is part of the stored key, so renaming an action there loses the
  // player's saved binding.
  return "KeyBinding" + std::string(InfoOf(action).name);
}
std::string ControlBindings::SecondKeyStoreKey(ControlAction action) {
  return "SecondKeyBinding" + std::string(InfoOf(action).name);
}
std::string ControlBindings::PadStoreKey(ControlAction action) {
  return "PadBinding" + std::string(InfoOf(action).name);
}

std::string ControlBindings::Label(std::string_view name) {
  std::string s(name);
  // The cast matters because toupper is undefined for negative char values.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace rk
