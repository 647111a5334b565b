// Finding objects by name and tag through the engine's index, and destroying objects without renumbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

namespace rk::testing {
namespace {

// Both helpers copy what the engine returns into plain vectors, so one EXPECT_EQ can compare a
// whole sequence, its order and its length together.
class ObjectIndexTest : public CoreTest {
 protected:
  // A new vector goes in on each call, so no match from an earlier lookup can be mixed into the
  // result.
  std::vector<GameObject*> Tagged(std::string_view tag) {
    std::vector<GameObject*> out;
    engine->FindGameObjectsWithTag(tag, out);
    return out;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (GameObject* o : engine->objects()) out.push_back(o->name);
    return out;
  }
};

TEST_F(ObjectIndexTest, FindTakesTheFirstActiveInCreationOrderAndInactiveOnlyWhenAsked) {
  GameObject* parked = engine->CreateObject("croshair");
  GameObject* shown = engine->CreateObject("croshair");
  GameObject* later = engine->CreateObject("croshair");
  parked->SetActive(false);
  // The oldest of the three is inactive here, so the lookup has to step over it to the next in
  // creation order.
  EXPECT_EQ(engine->Find("croshair"), shown);
  // With inactive objects included, creation order alone decides: the oldest wins even though two
  // active ones share the name.
  EXPECT_EQ(engine->Find("croshair", true), parked);
  shown->SetActive(false);
  later->SetActive(false);
  EXPECT_EQ(engine->Find("croshair"), nullptr);
  EXPECT_EQ(engine->Find("croshair", /*include_inactive=*/true), parked);
  // Under an inactive parent: inactive in the hierarchy, found only when asked.
  GameObject* parent = engine->CreateObject("Road root");
  GameObject* child = engine->CreateObject("Road manager", &parent->transform());
  parent->SetActive(false);
  EXPECT_EQ(engine->Find("Road manager"), nullptr);
  EXPECT_EQ(FindObject("Road manager", true), child);
  EXPECT_EQ(engine->Find("nobody", true), nullptr);
}

TEST_F(ObjectIndexTest, RenamesAndRetagsMoveObjectsBetweenEntriesKeepingCreationOrder) {
  GameObject* a = engine->CreateObject("a");
  GameObject* b = engine->CreateObject("b");
  GameObject* c = engine->CreateObject("c");
  // The later object is tagged first on purpose: an index that only appended on each retag would
  // give {c, a}.
  c->tag = "Traffic";
  a->tag = "Traffic";
  EXPECT_EQ(Tagged("Traffic"), (std::vector<GameObject*>{a, c})) << "creation order, not tagging order";
  b->tag = "Traffic";
  EXPECT_EQ(Tagged("Traffic"), (std::vector<GameObject*>{a, b, c}));
  // All three objects carry "Traffic" by now, so a hit here would mean that a retagged object had
  // stayed under an old tag.
  EXPECT_EQ(engine->FindWithTag("Untagged"), nullptr);
  // Assigned from a std::string where the lines above use literals, so both forms of assignment
  // have to update the index.
  a->tag = std::string("Player");
  EXPECT_EQ(engine->FindWithTag("Player"), a);
  EXPECT_EQ(Tagged("Traffic"), (std::vector<GameObject*>{b, c}));

  // Two objects now share the name "a"; the one created first must still win, although the other
  // took the name later.
  c->name = "a";
  EXPECT_EQ(engine->Find("a"), a);
  EXPECT_EQ(engine->Find("c"), nullptr);
  a->name = "z";
  EXPECT_EQ(engine->Find("a"), c);
  // Shows that the renamed object really left the entry, which Find alone, returning a single
  // object, would not prove.
  EXPECT_EQ(engine->Named("a").size(), 1u);
  EXPECT_EQ(engine->Find("z"), a);
  // The fields still read and compare as strings.
  EXPECT_TRUE(a->CompareTag("Player"));
  EXPECT_EQ("[" + a->name + "]", "[z]");
  EXPECT_EQ(a->name + b->name, "zb");
}

TEST_F(ObjectIndexTest, DestroyedObjectsLeaveTheIndexAndTheListInOrder) {
  std::vector<GameObject*> made;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = engine->CreateObject("o" + std::to_string(i));
    o->tag = i % 2 ? "Odd" : "Even";
    made.push_back(o);
  }
  // Destroy two of every three, which empties far more slots than stay in use, so the list closes its gaps.
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) engine->Destroy(made[static_cast<size_t>(i)]);
  // The list is read only after a frame has run. From here on, just the pointers in `made` whose
  // index divides by three may be dereferenced; the others belong to destroyed objects.
  Frames(1);
  std::vector<std::string> expected;
  for (int i = 0; i < 300; i += 3) expected.push_back("o" + std::to_string(i));
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(engine->objects().size(), 100u);
  EXPECT_EQ(engine->Find("o1", true), nullptr);
  EXPECT_EQ(engine->Find("o3"), made[3]);
  const std::vector<GameObject*> odd = Tagged("Odd");
  // The survivors are 0, 3, 6 ... 297, and the odd ones among them 3, 9 ... 297, which is (297 -
  // 3) / 6 + 1 = 50. This is an ASSERT because front() and back() on an empty vector are
  // undefined.
  ASSERT_EQ(odd.size(), 50u);
  EXPECT_EQ(odd.front(), made[3]);
  EXPECT_EQ(odd.back(), made[297]);
  // Objects made after the compaction come last and are found.
  GameObject* late = engine->CreateObject("o3");
  // The older "o3" sits second in the list, so this name at the very end can only be the new
  // object.
  EXPECT_EQ(Names().back(), "o3");
  late->tag = "Odd";
  EXPECT_EQ(Tagged("Odd").back(), late);
  // With the older namesake inactive, Find has to reach the new object, which proves it was
  // indexed under the shared name.
  made[3]->SetActive(false);
  EXPECT_EQ(engine->Find("o3"), late);
}

TEST_F(ObjectIndexTest, LookupsByNameAndTagAreNotFullScansButTypeLookupsAre) {
  for (int i = 0; i < 50; ++i) engine->CreateObject("filler")->tag = "Traffic";
  engine->CreateObject("target");
  // The counter is compared with a snapshot taken after the setup, so scans from creating and
  // tagging the objects do not matter.
  const uint64_t before = engine->fullScans();
  std::vector<GameObject*> out;
  engine->Find("target");
  engine->Find("target", true);
  engine->FindWithTag("Traffic");
  engine->FindGameObjectsWithTag("Traffic", out);
  for (GameObject* o : engine->Named("filler")) (void)o;
  EXPECT_EQ(engine->fullScans(), before);
  engine->FindObjectOfType<Component>();
  for (GameObject* o : engine->objects()) (void)o;
  // The type lookup and the walk over objects() together account for exactly two scans.
  EXPECT_EQ(engine->fullScans(), before + 2);
}

TEST_F(ObjectIndexTest, TheEngineTearsDownDeepAndWideTreesWithGapsInTheList) {
  GameObject* root = engine->CreateObject("root");
  for (int i = 0; i < 200; ++i) engine->CreateObject("leaf", &root->transform());
  for (int i = 0; i < 100; ++i) engine->CreateObject("loose");
  // Removes root and its 200 leaves with no frame in between. The 100 loose objects were created
  // last, so the gap lies in front of them.
  engine->DestroyImmediate(root);
  EXPECT_EQ(engine->objects().size(), 100u);
  EXPECT_EQ(engine->Find("leaf", true), nullptr);
  engine.reset();  // the rest goes with the engine (ASan checks nothing is left or freed twice)
}

}  // namespace
}  // namespace rk::testing
