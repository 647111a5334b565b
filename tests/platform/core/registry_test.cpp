/*
 * A small component with fields of several kinds is registered and then driven purely by name:
 * operations are called with Value arguments, fields are read and written, and each kind of misuse
 * is matched against its exact error text. RK_REGISTER fills the type's table, Registry::Find
 * fetches it, and Call, Get and Set report through a result's ok, value and error. The static
 * count belongs to no instance, so what one test writes to it is still there for the next in the
 * same process.
 */
#include "platform/core/registry.h"

#include <gtest/gtest.h>

#include "core_fixture.h"

namespace rk::testing {
namespace {

enum class Mood { Calm, Angry };

class Gauge : public Component {
 public:
  static inline int count = 0;
  float fuel = 100.0f;  // percent
  int coins = 0;
  bool boosting = false;
  std::string label = "gauge";
  Mood mood = Mood::Calm;
  // Registered like the other fields, but by name it can only be read: Get yields an ObjectValue,
  // while Set is refused.
  Ref<GameObject> panel;
  std::string last;

  void Add(int n) { coins += n; }
  void Refuel(float litres) { fuel += litres; }
  void Name(const std::string& s) { last = s; }
  void Toggle(bool b) { boosting = b; }
  int Twice(int n) const { return 2 * n; }
  static void Bump() { ++count; }
};

// The strings are the names callers must use, and the member pointers supply the argument, return
// and field types. `last` is not registered, so the tests read it directly.
RK_REGISTER(Gauge) {
  r.op("Add", &Gauge::Add);
  r.op("Refuel", &Gauge::Refuel);
  r.op("Name", &Gauge::Name);
  r.op("Toggle", &Gauge::Toggle);
  r.op("Twice", &Gauge::Twice);
  r.op("Bump", &Gauge::Bump);
  r.field("fuel", &Gauge::fuel);
  r.field("coins", &Gauge::coins);
  r.field("boosting", &Gauge::boosting);
  r.field("label", &Gauge::label);
  r.field("mood", &Gauge::mood);
  r.field("panel", &Gauge::panel);
  r.field("count", &Gauge::count);
}

class RegistryTest : public CoreTest {};

TEST_F(RegistryTest, CallsOperationsWithConvertedArguments) {
  Gauge* g = engine->CreateObject("g")->AddComponent<Gauge>();
  const TypeInfo* t = Registry::Find("Gauge");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(Registry::Call(*g, "Add", std::vector<Value>{5}).ok);
  // The int is widened to float on the way in: 100 + 3 = 103.
  EXPECT_TRUE(Registry::Call(*g, "Refuel", std::vector<Value>{3}).ok) << "an int literal fits a float";
  EXPECT_TRUE(Registry::Call(*g, "Name", std::vector<Value>{std::string("it's \"quoted\"")}).ok);
  EXPECT_TRUE(Registry::Call(*g, "Toggle", std::vector<Value>{true}).ok);
  EXPECT_EQ(g->coins, 5);
  EXPECT_FLOAT_EQ(g->fuel, 103.0f);
  EXPECT_EQ(g->last, "it's \"quoted\"");
  EXPECT_TRUE(g->boosting);
  // std::get throws if the Value holds another type, so this checks that the result is an int as
  // well as that it is 42.
  EXPECT_EQ(std::get<int>(Registry::Call(*g, "Twice", std::vector<Value>{21}).value), 42);
  // With no object to take the type from, this form needs the TypeInfo passed in.
  EXPECT_TRUE(Registry::Call(nullptr, *t, "Bump", {}).ok) << "static operations need no instance";
  // Relies on count still being 0 when the test starts; the field test further down leaves 7 in
  // it.
  EXPECT_EQ(Gauge::count, 1);
}

TEST_F(RegistryTest, WrongNamesAndArgumentsGiveClearErrors) {
  Gauge* g = engine->CreateObject("g")->AddComponent<Gauge>();
  const TypeInfo& t = *Registry::Find("Gauge");
  struct Case {
    std::function<MemberResult()> attempt;
    std::string error;
  };
  // Conversion goes one way only: an int is accepted for a float, but 1.5 is refused for an int
  // rather than cut to 1. Each attempt is a closure, so nothing runs until the loop below calls
  // it.
  const std::vector<Case> cases = {
      {[&] { return Registry::Call(*g, "Ad", {}); }, "Gauge has no operation 'Ad'"},
      {[&] { return Registry::Call(*g, "Add", {}); }, "Gauge.Add takes 1 argument(s) (int), got 0"},
      {[&] { return Registry::Call(*g, "Add", std::vector<Value>{1.5f}); },
       "Gauge.Add argument 1 must be int, got float 1.5"},
      {[&] { return Registry::Call(*g, "Name", std::vector<Value>{1}); },
       "Gauge.Name argument 1 must be string, got int 1"},
      {[&] { return Registry::Call(nullptr, t, "Add", std::vector<Value>{1}); },
       "Gauge.Add needs an instance, and none is active"},
      {[&] { return Registry::Get(g, t, "fule"); }, "Gauge has no field 'fule'"},
      {[&] { return Registry::Set(g, t, "coins", std::string("x")); },
       "Gauge.coins is int, got string \"x\""},
      {[&] { return Registry::Set(g, t, "panel", 1); }, "Gauge.panel cannot be set by name"},
  };
  for (const auto& c : cases) {
    MemberResult r = c.attempt();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, c.error);
  }
}

TEST_F(RegistryTest, FieldsReadAndWriteByNameIncludingStaticsEnumsAndReferences) {
  GameObject* panel = engine->CreateObject("RevivePanel");
  Gauge* g = engine->CreateObject("g")->AddComponent<Gauge>();
  g->panel = panel;
  const TypeInfo& t = *Registry::Find("Gauge");
  EXPECT_TRUE(Registry::Set(g, t, "fuel", 42).ok);
  // Enums are written as their number: Calm is 0, so 1 gives Angry.
  EXPECT_TRUE(Registry::Set(g, t, "mood", 1).ok);
  EXPECT_TRUE(Registry::Set(nullptr, t, "count", 7).ok);
  EXPECT_FLOAT_EQ(g->fuel, 42.0f);
  EXPECT_EQ(g->mood, Mood::Angry);
  EXPECT_EQ(Gauge::count, 7);
  EXPECT_EQ(std::get<std::string>(Registry::Get(g, t, "label").value), "gauge");
  EXPECT_EQ(std::get<ObjectValue>(Registry::Get(g, t, "panel").value).object, panel);
  // The field itself is not touched again, so the null read next comes from the reference noticing
  // that its target is gone.
  engine->DestroyImmediate(panel);
  EXPECT_EQ(std::get<ObjectValue>(Registry::Get(g, t, "panel").value).object, nullptr)
      << "a reference to a destroyed object reads as null";
}

}  // namespace
}  // namespace rk::testing
