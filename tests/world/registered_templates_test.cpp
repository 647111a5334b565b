// The templates of the throwers and the dummy pooler read by their game names: a single template as the
// name of what it makes ("" when unset), a list of templates as its length.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/registry.h"
#include "world/cylinder_pool.h"
#include "world/dummy_pooler.h"
#include "world_fixture.h"

namespace rk::testing {
namespace {

class RegisteredTemplatesTest : public WorldTest {
 protected:
  static Value Read(const Component& c, const char* field) {
    const MemberResult got = Registry::Get(&c, *Registry::Of(c), field);
    EXPECT_TRUE(got.ok) << field << ": " << got.error;
    return got.value;
  }
};

TEST_F(RegisteredTemplatesTest, TheThrowersTemplatesReadAsTheirNameAndCount) {
  Engine::BuildScope scope(*engine);
  CylinderPool* p = engine->CreateObject("thrower")->AddComponent<CylinderPool>();
  p->cylinderCopies = 0;
  p->letterCopies = 0;
  EXPECT_EQ(Read(*p, "cylindertemplate"), Value{std::string()});
  EXPECT_EQ(Read(*p, "Lettertemplate"), Value{0});
  p->cylindertemplate = ObjectTemplate{"gas cylinder", [](GameObject&) {}};
  p->Lettertemplate.push_back(ObjectTemplate{"letter 0", [](GameObject&) {}});
  p->Lettertemplate.push_back(ObjectTemplate{"letter 1", [](GameObject&) {}});
  EXPECT_EQ(Read(*p, "cylindertemplate"), Value{std::string("gas cylinder")});
  EXPECT_EQ(Read(*p, "Lettertemplate"), Value{2});
  EXPECT_FALSE(Registry::Set(p, *Registry::Of(*p), "cylindertemplate", Value{std::string("x")}).ok)
      << "a template is set by the scene, never by name";
}

TEST_F(RegisteredTemplatesTest, TheDummyPoolersTemplateReadsAsItsName) {
  Engine::BuildScope scope(*engine);
  DummyPooler* d = engine->CreateObject("dummy")->AddComponent<DummyPooler>();
  EXPECT_EQ(Read(*d, "DummyTraffic"), Value{std::string()});
  d->DummyTraffic = ObjectTemplate{"dummy car", [](GameObject&) {}};
  EXPECT_EQ(Read(*d, "DummyTraffic"), Value{std::string("dummy car")});
}

}  // namespace
}  // namespace rk::testing
