/*
 * Enabling the object schedules a named call. The run manager is looked up only when that call
 * fires, and with no manager nothing is shown.
 */
#include "endless/warning.h"

#include "endless/endless_manager.h"
#include "platform/core/registry.h"

namespace rk {

void warning::OnEnable() { Invoke("IntilizeEvent", wait); }

void warning::IntilizeEvent() {
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) gm->Trainmessage();
}

RK_REGISTER(warning) {
  r.field("wait", &warning::wait);
  r.op("IntilizeEvent", &warning::IntilizeEvent);
}

}  // namespace rk
