// One key and one pad control per action, never one bound twice; the store keeps them across runs.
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
  struct Case {
    bool pad;
    ControlAction action;
    const char* name;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {false, ControlAction::Left, "right", "RIGHT is already bound to Steer right"},
      {false, ControlAction::Gas, "escape", "ESCAPE is already bound to Back"},
      {false, ControlAction::Left, "left", ""},  // its own key again
      {false, ControlAction::Left, "j", ""},
      {false, ControlAction::Horn, "f12", "F12 is kept for the inspector, full screen and screenshots"},
      {false, ControlAction::Horn, "kp5", "\"kp5\" is not a key the game knows"},
      {true, ControlAction::Horn, "a", "A is already bound to Confirm"},
      {true, ControlAction::Horn, "rightshoulder", ""},
      {true, ControlAction::Horn, "trigger", "\"trigger\" is not a pad control"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControlBindings b;
    std::string message;
    const bool ok = c.pad ? b.BindPad(c.action, c.name, &message) : b.BindKey(c.action, c.name, &message);
    EXPECT_EQ(ok, std::string(c.message).empty());
    EXPECT_EQ(message, c.message);
    const std::string& now = c.pad ? b.pad(c.action) : b.key(c.action);
    if (ok) EXPECT_EQ(now, c.name);
    if (!ok) EXPECT_NE(now, c.name);
  }
}

TEST(ControlBindingsTest, ResetGivesTheDefaultBackAndNoKeyEndsBoundTwice) {
  ControlBindings b;
  std::string why;
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "j", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Horn, "left", &why));  // Horn takes Left's old key
  b.Reset(ControlAction::Left);
  EXPECT_EQ(b.key(ControlAction::Left), "left");
  EXPECT_EQ(b.key(ControlAction::Horn), "h");  // back on its own default, which was free
  ASSERT_TRUE(b.BindPad(ControlAction::Confirm, "x", &why));
  ASSERT_TRUE(b.BindPad(ControlAction::Back, "a", &why));
  ASSERT_TRUE(b.BindPad(ControlAction::Horn, "b", &why));
  b.Reset(ControlAction::Confirm);  // "a" is Back's; Back's default "b" is Horn's: Back takes "x"
  EXPECT_EQ(b.pad(ControlAction::Confirm), "a");
  EXPECT_EQ(b.pad(ControlAction::Back), "x");
  b.ResetAll();
  EXPECT_EQ(b.pad(ControlAction::Back), "b");
  EXPECT_EQ(b.pad(ControlAction::Horn), "leftshoulder");
}

TEST(ControlBindingsTest, TheStoreKeepsBindingsAndASwapLoadsWhole) {
  auto store = OpenMemoryStore();
  ControlBindings b;
  std::string why;
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "k", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Right, "left", &why));
  ASSERT_TRUE(b.BindKey(ControlAction::Left, "right", &why));
  b.Save(ControlAction::Left, *store);
  b.Save(ControlAction::Right, *store);
  EXPECT_EQ(store->GetString("KeyBindingLeft"), "right");
  EXPECT_EQ(store->GetString("KeyBindingRight"), "left");
  EXPECT_EQ(store->GetString("PadBindingLeft"), "dpleft");
  ControlBindings loaded;
  loaded.Load(*store);
  EXPECT_EQ(loaded.key(ControlAction::Left), "right");
  EXPECT_EQ(loaded.key(ControlAction::Right), "left");
}

TEST(ControlBindingsTest, AStoredBindingThatCannotBeKeptLeavesTheDefault) {
  auto store = OpenMemoryStore();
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
