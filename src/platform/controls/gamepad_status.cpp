/*
 * Keeps static pad state for the whole app: connect and disconnect events update it and post a
 * timed notice through Show, and Tick removes that notice later.
 */
#include "platform/controls/gamepad_status.h"

#include "platform/core/app_settings.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
[[maybe_unused]] const bool kResetPerRun = AppRun::OnBegin([] { Gamepad::Reset(); });
}  // namespace

void Gamepad::Show(std::string text) {
  log::info(text);
  // Logged first, as the move empties text. A new notice replaces the old one and restarts the
  // time: shown at 10.0 with 3 seconds, it goes at 13.0.
  notice = std::move(text);
  notice_until_ = Time::realtimeSinceStartup + noticeSeconds;
}

void Gamepad::OnConnected(const std::string& name) {
  ++connected;
  lastName = name;
  Show("Controller connected: " + name);
}

void Gamepad::OnDisconnected(const std::string& name) {
  if (connected > 0) --connected;
  Show("Controller disconnected: " + name);
}

void Gamepad::Tick() {
  if (!notice.empty() && Time::realtimeSinceStartup >= notice_until_) notice.clear();
}

void Gamepad::Reset() {
  connected = 0;
  lastName.clear();
  notice.clear();
  notice_until_ = 0.0f;
}

RK_REGISTER(Gamepad) {
  r.field("connected", &Gamepad::connected);
  r.field("lastName", &Gamepad::lastName);
  r.field("notice", &Gamepad::notice);
  r.field("noticeSeconds", &Gamepad::noticeSeconds);
}

}  // namespace rk
