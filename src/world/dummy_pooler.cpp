/*
 * Makes one new copy of a template for each call of Pool, or none without a template, and keeps no
 * reference to the copy.
 */
#include "world/dummy_pooler.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace rk {

void DummyPooler::Pool() {
  if (!DummyTraffic) return;
  const Transform& t = transform();
  engine().Instantiate(DummyTraffic, t.position() + glm::vec3(0.0f, 0.0f, kSideShift), t.rotation());
}

RK_REGISTER(DummyPooler) {
  r.property("DummyTraffic", [](const DummyPooler& p) { return p.DummyTraffic.name; });
  r.op("Pool", &DummyPooler::Pool);
}

}  // namespace rk
