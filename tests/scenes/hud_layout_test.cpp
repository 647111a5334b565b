// The HUD of the run leaves the far end of the road free: traffic appears there, and the player must see
// it coming. The band is found through the run camera, so a moved camera or HUD element is caught.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"
#include "support/game_harness.h"

namespace rk {
namespace {

bool Under(const GameObject& o, const GameObject& root) {
  for (const Transform* t = &o.transform(); t; t = t->parent())
    if (&t->gameObject() == &root) return true;
  return false;
}

TEST(HudLayoutTest, NothingOfTheHudCoversTheBandWhereTrafficAppears) {
  log::set_quiet(true);
  {
    support::GameHarness game(support::HeadlessOptions("", "3"));
    ASSERT_TRUE(game.started());
    game.Frames(300);  // past the countdown: the HUD is up
    const GameObject* hud = game.engine().Find("GameUI");
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->activeInHierarchy());
    const Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    // The road's far end on the centre lane, in pixels from the bottom left; traffic appears from there
    // down to about a sixth of the screen below it, across the three middle lanes.
    const glm::vec3 far = cam->WorldToScreenPoint({-250.0f, 0.0f, 0.0f});
    ASSERT_GT(far.z, 0.0f);
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const float x0 = far.x - w * 0.15f, x1 = far.x + w * 0.15f;
    const float y0 = far.y - h * 0.17f, y1 = far.y + h * 0.03f;
    int checked = 0;
    for (const Graphic* g : Graphic::active()) {
      if (!Under(g->gameObject(), *hud) || g->DrawColor().a <= 0.01f) continue;
      const UiRect r = ReferenceToPixels(g->CanvasRect());
      if (r.size.x >= w * 0.9f && r.size.y >= h * 0.9f) continue;  // the transparent tap catcher
      ++checked;
      const bool overlaps = r.min.x < x1 && r.max().x > x0 && r.min.y < y1 && r.max().y > y0;
      EXPECT_FALSE(overlaps) << g->gameObject().name << " covers the far end of the road";
    }
    EXPECT_GT(checked, 8);
  }
}

}  // namespace
}  // namespace rk
