// Parts of the run's world reached by their game names: a single template reads as the name of what it
// makes ("" when unset), a list of templates as its length; the collectable spawner's helpers are called.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/registry.h"
#include "world/collectable_spawner.h"
#include "world/cylinder_pool.h"
#include "world/dummy_pooler.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

class RegisteredNamesTest : public WorldTest {
 protected:
  // Looks the field up through the component's registered type, so a test sees what a caller by
  // name would see. A failed read is reported with the field's name, and the test goes on with the
  // value returned.
  static Value Read(const Component& c, const char* field) {
    const MemberResult got = Registry::Get(&c, *Registry::Of(c), field);
    EXPECT_TRUE(got.ok) << field << ": " << got.error;
    return got.value;
  }
};

TEST_F(RegisteredNamesTest, TheThrowersTemplatesReadAsTheirNameAndCount) {
  // The scope stays open to the end of the test, so the thrower does not wake until its copy
  // counts and templates are set.
  Engine::BuildScope scope(*engine);
  CylinderPool* p = engine->CreateObject("thrower")->AddComponent<CylinderPool>();
  // No copies are wanted here: the templates are first read while unset, and their builders later
  // do nothing.
  p->cylinderCopies = 0;
  p->letterCopies = 0;
  EXPECT_EQ(Read(*p, "cylindertemplate"), Value{std::string()});
  EXPECT_EQ(Read(*p, "Lettertemplate"), Value{0});
  p->cylindertemplate = ObjectTemplate{"gas cylinder", [](GameObject&) {}};
  p->Lettertemplate.push_back(ObjectTemplate{"letter 0", [](GameObject&) {}});
  p->Lettertemplate.push_back(ObjectTemplate{"letter 1", [](GameObject&) {}});
  EXPECT_EQ(Read(*p, "cylindertemplate"), Value{std::string("gas cylinder")});
  EXPECT_EQ(Read(*p, "Lettertemplate"), Value{2});
  // The read-only side of the field: Set must report failure even for a string, the very type that
  // reading it gives.
  EXPECT_FALSE(Registry::Set(p, *Registry::Of(*p), "cylindertemplate", Value{std::string("x")}).ok)
      << "a template is set by the scene, never by name";
}

TEST_F(RegisteredNamesTest, TheDummyPoolersTemplateReadsAsItsName) {
  Engine::BuildScope scope(*engine);
  DummyPooler* d = engine->CreateObject("dummy")->AddComponent<DummyPooler>();
  EXPECT_EQ(Read(*d, "DummyTraffic"), Value{std::string()});
  d->DummyTraffic = ObjectTemplate{"dummy car", [](GameObject&) {}};
  EXPECT_EQ(Read(*d, "DummyTraffic"), Value{std::string("dummy car")});
}

TEST_F(RegisteredNamesTest, TheCollectableSpawnersHelpersAreCalledByName) {
  Engine::BuildScope scope(*engine);
  CollectableSpawener* s = engine->CreateObject("collectables spawner")->AddComponent<CollectableSpawener>();
  s->carSpawnPos1 = {-60.0f, 0.0f, -2.68f};
  s->carSpawnPos2 = {-60.0f, 0.0f, 0.0f};
  s->carSpawnPos3 = {-60.0f, 0.0f, 2.68f};
  bool seen[3] = {false, false, false};
  // If the three points are equally likely, the chance that 40 draws miss one of them is below one
  // in a million.
  for (int i = 0; i < 40; ++i) {
    const MemberResult got = Registry::Call(*s, "RandomPosition");
    ASSERT_TRUE(got.ok) << got.error;
    const glm::vec3 p = std::get<glm::vec3>(got.value);
    // The limits of -1 and 1 lie between the lanes at -2.68, 0 and 2.68, so z alone tells which
    // point was drawn; the whole vector is then compared with that point.
    const int lane = p.z < -1.0f ? 0 : (p.z > 1.0f ? 2 : 1);
    EXPECT_EQ(p, (lane == 0 ? s->carSpawnPos1 : lane == 1 ? s->carSpawnPos2 : s->carSpawnPos3));
    seen[lane] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "one of the three spawn points, each drawn";
  // Having nothing to hand out is not an error: the call succeeds and its result holds a null
  // object.
  const MemberResult none = Registry::Call(*s, "GetPooledbulllets");
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_EQ(std::get<ObjectValue>(none.value).object, nullptr) << "no copies made: none";
}

}  // namespace
}  // namespace rk::testing
