/*
 * Checks every frame until both the run manager and the finish exist, then sets the range of both
 * bars once and does nothing more.
 */
#include "race/race_bars.h"

#include <cmath>

#include "endless/endless_manager.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/ui/slider.h"

namespace rk {

void RaceBars::Update() {
  if (ranged) return;
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  const GameObject* finish = engine().FindWithTag(tags::kRoadAnimater);
  if (!gm || !finish) return;
  // With startX 2, margin 10 and a finish at x = -500, length is 502 + 10 = 512: the bars run from
  // -512 to 0.
  const float length = std::fabs(startX - finish->transform().position().x) + margin;
  for (Slider* bar : {gm->P1.get(), gm->p2.get()}) {
    if (!bar) continue;
    bar->SetMinValue(-length);
    bar->SetMaxValue(0.0f);
  }
  ranged = true;
}

RK_REGISTER(RaceBars) {
  r.field("startX", &RaceBars::startX);
  r.field("margin", &RaceBars::margin);
  r.field("ranged", &RaceBars::ranged);
}

}  // namespace rk
