#pragma once
// Which keyboard keys and which pad control trigger each action (control_actions.h). Two keys (the key
// and the second key, which may be none) and one pad control an action; a key or a pad control triggers at
// most one action and sits in one slot only, so binding one that an action holds already (in either slot)
// is refused with a message. The bindings of an app run live in `ControlBindings::current()`, read from
// the progress store at the start of the run; the Setting screen changes them and writes them.
//
// Progress keys (strings; absent = the action's default): "KeyBinding" + action name ("KeyBindingLeft",
// "KeyBindingGas", ...) holds the key's name as key_names.h spells it ("left", "j", "space");
// "SecondKeyBinding" + action name ("SecondKeyBindingLeft", ...) the second key's name, or "" for none;
// "PadBinding" + action name ("PadBindingConfirm", ...) the pad control's name ("a", "righttrigger",
// "leftx-"). A stored name that is unknown, or that another action already holds, is ignored with a log
// line and the default stays (where it is free).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/controls/control_actions.h"

namespace rk {

class ProgressStore;

class ControlBindings {
 public:
  ControlBindings();  // the defaults

  // The key slots: the key, and the second key.
  enum class KeySlot : int { First, Second };

  const std::string& key(ControlAction action) const { return keys_[Index(action, KeySlot::First)]; }
  // The second key, or empty for none.
  const std::string& secondKey(ControlAction action) const { return keys_[Index(action, KeySlot::Second)]; }
  const std::string& key(ControlAction action, KeySlot slot) const { return keys_[Index(action, slot)]; }
  const std::string& pad(ControlAction action) const { return pads_[Index(action)]; }

  // Binds `key` (a name of key_names.h) to the action's slot. Refused, with the reason in *message, when
  // the key is unknown, is one of the host's keys (F1 inspector, F11 full screen, F12 screenshot), or is
  // bound already: to another action, or to this action's other slot ("J is already bound to Steer
  // right"); binding a slot's own key again is accepted.
  bool BindKey(ControlAction action, std::string_view key, std::string* message,
               KeySlot slot = KeySlot::First);
  bool BindSecondKey(ControlAction action, std::string_view key, std::string* message) {
    return BindKey(action, key, message, KeySlot::Second);
  }
  // The same for a pad control (control_actions.h names them).
  bool BindPad(ControlAction action, std::string_view control, std::string* message);
  // Back to the defaults (both keys and the pad control): one action, or all.
  void Reset(ControlAction action);
  void ResetAll();

  std::optional<ControlAction> ActionOfKey(std::string_view key) const;
  std::optional<ControlAction> ActionOfPad(std::string_view control) const;

  // The store's bindings over the defaults (see above).
  void Load(const ProgressStore& store);
  // Writes the action's bindings (its two keys and its pad control, default or not).
  void Save(ControlAction action, ProgressStore& store) const;

  static std::string KeyStoreKey(ControlAction action);
  static std::string SecondKeyStoreKey(ControlAction action);
  static std::string PadStoreKey(ControlAction action);
  // How the Setting screen shows a key or a pad control: "LEFT", "J", "SPACE"; "A", "RIGHTTRIGGER".
  static std::string Label(std::string_view name);

  // The bindings the game's input uses in this app run (the defaults at the start of every run, then
  // what the store says once the host has loaded it).
  static ControlBindings& current();

 private:
  static size_t Index(ControlAction a) { return static_cast<size_t>(a); }
  // Keys are kept slot by slot: all first keys, then all second keys.
  static size_t Index(ControlAction a, KeySlot slot) {
    return static_cast<size_t>(slot) * kControlActionCount + static_cast<size_t>(a);
  }
  std::array<std::string, 2 * kControlActionCount> keys_;
  std::array<std::string, kControlActionCount> pads_;
};

}  // namespace rk
