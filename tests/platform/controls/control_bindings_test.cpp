// Two keys and one pad control per action, never one bound twice; the store keeps them across runs.
#include "platform/controls/control_bindings.h"

#include <gtest/gtest.h>

#include "platform/store/progress_store.h"

namespace rk {
namespace {

TEST(ControlBindingsTest, DefaultsAreTheTouchControlsStandIns) {
  const ControlBindings b;
  EXPECT_EQ(b.key(ControlAction::Left), "left");
  EXPECT_EQ(b.key(ControlAction::Back), "escape");
  EXPECT_EQ(b.pad(ControlAction::Gas), "righttrigger");
  EXPECT_EQ(b.pad(ControlAction::Brake), "lefttrigger");
  EXPECT_EQ(b.pad(ControlAction::Horn), "leftshoulder");
  EXPECT_EQ(b.pad(ControlAction::Confirm), "a");
  EXPECT_EQ(b.pad(ControlAction::Back), "b");
  EXPECT_EQ(b.pad(ControlAction::Pause), "start");
}

TEST(ControlBindingsTest, ABindingIsRefusedWithAMessageWhenTakenUnknownOrTheHosts) {
  // The slot a case tries to fill; it picks the Bind call and also the getter that reads the
  // result back.
  enum Slot { Key, Second, Pad };
  struct Case {
    Slot slot;
    ControlAction action;
    const char* name;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {Key, ControlAction::Left, "right", "RIGHT is already bound to Steer right"},
      {Key, ControlAction::Gas, "escape", "ESCAPE is already bound to Back"},
      {Key, ControlAction::Left, "left", ""},  // its own key again
      {Key, ControlAction::Left, "j", ""},
      {Key, ControlAction::Horn, "f12", "F12 is kept for the inspector, full screen and screenshots"},
      {Key, ControlAction::Horn, "kp5", "\"kp5\" is not a key the game knows"},
      {Key, ControlAction::Gas, "d", "D is already bound to Steer right"},  // another action's second key
      {Key, ControlAction::Left, "a", "A is already bound to Steer left"},  // its own second key
      {Second, ControlAction::Left, "a", ""},                               // the second key's own again
      {Second, ControlAction::Left, "left", "LEFT is already bound to Steer left"},
      {Second, ControlAction::Up, "w", "W is already bound to Accelerate"},
      {Second, ControlAction::Up, "i", ""},
      {Second, ControlAction::Horn, "f1", "F1 is kept for the inspector, full screen and screenshots"},
      {Pad, ControlAction::Horn, "a", "A is already bound to Confirm"},
      {Pad, ControlAction::Horn, "rightshoulder", ""},
      {Pad, ControlAction::Horn, "trigger", "\"trigger\" is not a pad control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh bindings for each case, so the holders named in the messages are the default ones and
    // the order of the table does not matter.
    ControlBindings b;
    std::string message;
    const bool ok = c.slot == Pad      ? b.BindPad(c.action, c.name, &message)
                    : c.slot == Second ? b.BindSecondKey(c.action, c.name, &message)
                                       : b.BindKey(c.action, c.name, &message);
    EXPECT_EQ(ok, std::string(c.message).empty());
    // The message starts empty and has to stay empty when the binding is accepted.
    EXPECT_EQ(message, c.message);
    const std::string& now = c.slot == Pad      ? b.pad(c.action)
                             : c.slot == Second ? b.secondKey(c.action)
                                                : b.key(c.action);
    if (ok) EXPECT_EQ(now, c.name);
    // A refusal must leave the slot as it was: when Left's first key is refused "a", it still
    // reads "left".
    if (!ok) EXPECT_NE(now, c.name);
  }
}

TEST(ControlBindingsTest, BothKeysTriggerTheActionAndResetRestoresBoth) {
  ControlBindings b;
  EXPECT_EQ(b.secondKey(ControlAction::Left), "a");
  EXPECT_EQ(b.secondKey(ControlAction::Right), "d");
  EXPECT_EQ(b.secondKey(ControlAction::Horn), "");
  EXPECT_EQ(b.ActionOfKey("a"), ControlAction::Left);
  EXPECT_EQ(b.ActionOfKey("left"), ControlAction::Left);
  EXPECT_EQ(b.ActionOfKey(""), std::nullopt);  // "no second key" is no key
  std::string why;
  // The order of these five calls matters, as a key must be given up before another action can
  // take it. Left's second key moves to "k", which frees "a" for Gas; Left's first key moves to
  // "u", which frees "left" for Brake.
  ASSERT_TRUE(b.BindSecondKey(ControlAction::Horn, "j", &why));
  ASSERT_TRUE(b.BindSecondKey(ControlAction::Left, "k", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Gas, "a", &why));  // Left's old second key, free now
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "u", &why));
  ASSERT_TRUE(b.BindSecondKey(ControlAction::Brake, "left", &why));
  EXPECT_EQ(b.ActionOfKey("j"), ControlAction::Horn);
  // Left wants "left" and "a" back, held by now as Brake's second key and Gas's first. Both
  // holders have to let go, and "u" and "k" end up with no action.
  b.Reset(ControlAction::Left);
  EXPECT_EQ(b.key(ControlAction::Left), "left");
  EXPECT_EQ(b.secondKey(ControlAction::Left), "a");
  // The holders of Left's defaults: Brake's second key had none by default, Gas takes back its own.
  EXPECT_EQ(b.secondKey(ControlAction::Brake), "");
  EXPECT_EQ(b.key(ControlAction::Gas), "w");
  // Horn holds neither of Left's defaults, so resetting Left does not touch its second key.
  EXPECT_EQ(b.secondKey(ControlAction::Horn), "j");
  b.ResetAll();
  EXPECT_EQ(b.secondKey(ControlAction::Horn), "");
  EXPECT_EQ(b.ActionOfKey("j"), std::nullopt);
  // Whatever was reset, no key ends up bound twice.
  for (const char* k : {"left", "a", "w", "j", "k", "u"}) {
    int holders = 0;
    // Counts both slots of each action, so one key in two slots of the same action would be caught
    // as well. Zero holders is fine: after ResetAll nothing holds "j", "k" or "u".
    for (ControlAction a : AllControlActions()) holders += (b.key(a) == k) + (b.secondKey(a) == k);
    EXPECT_LE(holders, 1) << k;
  }
}

TEST(ControlBindingsTest, ResetGivesTheDefaultBackAndNoKeyEndsBoundTwice) {
  ControlBindings b;
  std::string why;
  // Has to come first: while Left still holds "left", the next line would be refused.
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "j", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Horn, "left", &why));  // Horn takes Left's old key
  b.Reset(ControlAction::Left);
  EXPECT_EQ(b.key(ControlAction::Left), "left");
  EXPECT_EQ(b.key(ControlAction::Horn), "h");  // back on its own default, which was free
  // Builds a chain in which each action sits on the next one's default: Confirm moves from "a" to
  // "x", Back from "b" to "a", Horn from "leftshoulder" to "b". Each step frees the control that
  // the following one takes.
  ASSERT_TRUE(b.BindPad(ControlAction::Confirm, "x", &why));
  ASSERT_TRUE(b.BindPad(ControlAction::Back, "a", &why));
  ASSERT_TRUE(b.BindPad(ControlAction::Horn, "b", &why));
  b.Reset(ControlAction::Confirm);  // "a" is Back's; Back's default "b" is Horn's: Back takes "x"
  EXPECT_EQ(b.pad(ControlAction::Confirm), "a");
  // A displaced action goes back to its own default when that is free, as Horn did above;
  // otherwise it takes the control given up by the action being reset, so that it is never left
  // without one.
  EXPECT_EQ(b.pad(ControlAction::Back), "x");
  b.ResetAll();
  EXPECT_EQ(b.pad(ControlAction::Back), "b");
  EXPECT_EQ(b.pad(ControlAction::Horn), "leftshoulder");
}

TEST(ControlBindingsTest, TheStoreKeepsBindingsAndASwapLoadsWhole) {
  auto store = OpenMemoryStore();
  ControlBindings b;
  std::string why;
  // A swap needs a spare key, since binding Left straight to "right" would be refused while Right
  // holds it. "k" parks Left, Right takes "left", then Left takes "right".
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "k", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Right, "left", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "right", &why));
  b.Save(ControlAction::Left, *store);
  b.Save(ControlAction::Right, *store);
  EXPECT_EQ(store->GetString("KeyBindingLeft"), "right");
  EXPECT_EQ(store->GetString("KeyBindingRight"), "left");
  // Save writes the action's pad control along with its keys, even though the test never changed
  // it.
  EXPECT_EQ(store->GetString("PadBindingLeft"), "dpleft");
  ControlBindings loaded;
  // The fresh object holds the defaults, where "right" still belongs to Right. Checking Left's
  // entry against those alone would refuse it, so the stored keys have to be taken together.
  loaded.Load(*store);
  EXPECT_EQ(loaded.key(ControlAction::Left), "right");
  EXPECT_EQ(loaded.key(ControlAction::Right), "left");
}

TEST(ControlBindingsTest, SecondKeysAreStoredBesideTheKeysAndOldStoresStillLoad) {
  auto store = OpenMemoryStore();
  ControlBindings b;
  std::string why;
  ASSERT_TRUE(b.BindSecondKey(ControlAction::Gas, "i", &why));
  b.Save(ControlAction::Gas, *store);
  b.Save(ControlAction::Horn, *store);
  EXPECT_EQ(store->GetString("KeyBindingGas"), "w");
  EXPECT_EQ(store->GetString("SecondKeyBindingGas"), "i");
  // The fallback "absent" would come back if Save had skipped an empty second key, so this tells a
  // stored "none" from a missing entry.
  EXPECT_EQ(store->GetString("SecondKeyBindingHorn", "absent"), "");  // none, written as such
  store->SetString("SecondKeyBindingLeft", "");                       // the player's "none" for Left
  ControlBindings loaded;
  loaded.Load(*store);
  EXPECT_EQ(loaded.secondKey(ControlAction::Gas), "i");
  // A stored empty string overrides the default "a", while a missing entry keeps its default, as
  // Right's "d" does below.
  EXPECT_EQ(loaded.secondKey(ControlAction::Left), "");
  EXPECT_EQ(loaded.secondKey(ControlAction::Right), "d");  // never stored: the default
  EXPECT_EQ(loaded.ActionOfKey("i"), ControlAction::Gas);
  // A store written before second keys existed: its keys keep their meaning, the seconds their defaults
  // where they are free.
  auto old = OpenMemoryStore();
  old->SetString("KeyBindingLeft", "j");
  // "d" is Right's second key by default. The stored first key wins over a default that was never
  // stored, so Right loses its second key instead of Horn losing "d".
  old->SetString("KeyBindingHorn", "d");
  ControlBindings before;
  before.Load(*old);
  EXPECT_EQ(before.key(ControlAction::Left), "j");
  EXPECT_EQ(before.key(ControlAction::Horn), "d");
  EXPECT_EQ(before.secondKey(ControlAction::Left), "a");
  EXPECT_EQ(before.secondKey(ControlAction::Right), "");  // "d" is Horn's
}

TEST(ControlBindingsTest, AStoredBindingThatCannotBeKeptLeavesTheDefault) {
  auto store = OpenMemoryStore();
  // One unknown name, one control held by another action and one good entry. Each is judged by
  // itself, so the two that fail fall back to Horn's defaults and do not keep Gas from loading
  // "j".
  store->SetString("KeyBindingHorn", "no such key");
  store->SetString("PadBindingHorn", "a");  // Confirm's, which stays Confirm's
  store->SetString("KeyBindingGas", "j");
  ControlBindings b;
  b.Load(*store);
  EXPECT_EQ(b.key(ControlAction::Horn), "h");
  EXPECT_EQ(b.pad(ControlAction::Horn), "leftshoulder");
  EXPECT_EQ(b.pad(ControlAction::Confirm), "a");
  EXPECT_EQ(b.key(ControlAction::Gas), "j");
}

}  // namespace
}  // namespace rk
