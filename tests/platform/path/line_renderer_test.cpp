/*
 * Checks the vertex list of a line: its size follows positionCount, and positions are set, read
 * and turned into world space by index. Assigning positionCount resizes the list, and setting the
 * whole list updates the count, so the two must agree after either change. Bad indices are
 * harmless and leave a log message.
 */
#include "platform/render/line_renderer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/core_fixture.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace rk::testing {
namespace {

class LineRendererTest : public CoreTest {};

TEST_F(LineRendererTest, PositionCountResizesAndPositionsAreKept) {
  LineRenderer* line = engine->CreateObject("line")->AddComponent<LineRenderer>();
  line->positionCount = 5;
  for (int i = 0; i < 5; ++i) line->SetPosition(i, {static_cast<float>(i), 0, 0});
  line->positionCount = 4;  // a point was passed: the line drops its last vertex
  ASSERT_EQ(line->positions().size(), 4u);
  EXPECT_EQ(line->GetPosition(3), glm::vec3(3, 0, 0));
  // Growing from 4 to 6 must not bring back the vertex dropped before; the added ones start at
  // zero while the earlier ones keep their values.
  line->positionCount = 6;
  EXPECT_EQ(line->GetPosition(5), glm::vec3(0.0f)) << "new positions start at the origin";
  EXPECT_EQ(line->GetPosition(2), glm::vec3(2, 0, 0));
  // A negative count is treated as zero.
  line->positionCount = -3;
  EXPECT_TRUE(line->positions().empty());
}

TEST_F(LineRendererTest, OutOfRangeIsLoggedAndIgnored) {
  LineRenderer* line = engine->CreateObject("guide")->AddComponent<LineRenderer>();
  line->positionCount = 2;
  // Index 2 is the first one past the end of two vertices. Setting it does not grow the line.
  line->SetPosition(2, {9, 9, 9});
  line->SetPosition(-1, {9, 9, 9});
  EXPECT_TRUE(log::contains("LineRenderer on 'guide': position 2 is out of range (positionCount 2)"));
  EXPECT_EQ(line->GetPosition(7), glm::vec3(0.0f));
  EXPECT_EQ(line->positions().size(), 2u);
}

TEST_F(LineRendererTest, SpacesWidthColourAndRegisteredFields) {
  GameObject* o = engine->CreateObject("line");
  o->transform().setPosition({0, 0, 10});
  LineRenderer* line = o->AddComponent<LineRenderer>();
  const std::vector<glm::vec3> pts = {{1, 0, 0}, {2, 0, 0}};
  line->SetPositions(pts);
  EXPECT_EQ(line->positionCount, 2);
  EXPECT_EQ(line->WorldPosition(1), glm::vec3(2, 0, 0));
  // The stored positions stay as they are; only their meaning changes. Read as local, (2, 0, 0) is
  // moved by the object's z of 10.
  line->useWorldSpace = false;
  EXPECT_EQ(line->WorldPosition(1), glm::vec3(2, 0, 10));
  line->setWidth(0.5f);
  line->setColour({1, 0, 0, 1});
  EXPECT_EQ(line->endWidth, 0.5f);
  EXPECT_EQ(line->endColour, glm::vec4(1, 0, 0, 1));
  const TypeInfo& t = *Registry::Find("LineRenderer");
  // Setting the count by name must resize the list just as a direct assignment does.
  EXPECT_TRUE(Registry::Set(line, t, "positionCount", 3).ok);
  EXPECT_EQ(line->positions().size(), 3u);
}

}  // namespace
}  // namespace rk::testing
