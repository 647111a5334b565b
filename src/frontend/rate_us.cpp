/*
 * Collects a star rating, stores it and passes control back to whichever gameplay manager is
 * running. Click_star keeps the choice in given_star, Click_Rate acts on it, and the thanks
 * coroutine ends in Open_complete_panel. The endless manager is called directly, the career
 * manager by name through the registry, so this code needs no career header.
 */
#include "frontend/rate_us.h"

#include <algorithm>

#include "endless/endless_manager.h"
#include "platform/core/registry.h"
#include "platform/device/device.h"
#include "platform/store/progress_store.h"
#include "shell/sound_manager.h"

namespace rk {
namespace {

constexpr int kMaxStars = 5;
constexpr int kStoreStars = 4;  // from this many stars on, the store page opens

void ButtonSound() {
  if (SoundManager* s = SoundManager::Instance) s->ButtonSound();
}

// The career level manager, reached through its registered static `Instance` and operation `Afterrate`.
bool CallCareerAfterrate() {
  // Gives false at each point where the lookup can fail: type not registered, no such field, or no
  // live instance.
  const TypeInfo* type = Registry::Find("GameplayManger");
  if (!type || !type->FindField("Instance")) return false;
  // The object argument is null because the field is static.
  const MemberResult inst = Registry::Get(nullptr, *type, "Instance");
  const ObjectValue* value = std::get_if<ObjectValue>(&inst.value);
  if (!inst.ok || !value || !value->object) return false;
  // The instance is held as a plain object, so its components are searched for the one whose
  // registered type matches; the result tells whether the call itself succeeded.
  for (const auto& c : value->object->components()) {
    if (Registry::Of(*c) == type) return Registry::Call(*c, "Afterrate").ok;
  }
  return false;
}

}  // namespace

// Relights the saved rating by way of Click_star, so opening the prompt also plays the button
// sound.
void rate_us::OnEnable() { Click_star(ProgressPrefs::Get().GetInt("Rate_Stars")); }

void rate_us::Click_star(int count) {
  SetActive(animstar, count != kMaxStars);
  SetActive(warning_text, false);
  given_star = count;
  ButtonSound();
  for (size_t i = 0; i < Stars.size(); ++i) {
    GameObject* star = Stars[i].get();
    if (!star || star->transform().childCount() == 0) continue;
    // A count of 3 lights indexes 0, 1 and 2 and turns off 3 and 4; a count of 0 turns all off.
    star->transform().GetChild(0)->gameObject().SetActive(static_cast<int>(i) < count);
  }
}

// Splits on given_star: 4 or more stores the rating and opens the store page, 1 to 3 stores it and
// thanks, and 0 shows the warning and leaves the prompt open with nothing stored.
void rate_us::Click_Rate() {
  ButtonSound();
  if (given_star >= kStoreStars) {
    // Click_star accepts any count, so the stored value is capped at 5 here.
    ProgressPrefs::Get().SetInt("Rate_Stars", std::min(given_star, kMaxStars));
    Device::OpenURL(storeUrl);
    Say_thanks();
  } else if (given_star >= 1) {
    Say_thanks();
    ProgressPrefs::Get().SetInt("Rate_Stars", given_star);
  } else {
    SetActive(warning_text, true);
  }
}

void rate_us::Say_thanks() { StartCoroutine(ThanksSequence()); }

Routine rate_us::ThanksSequence() {
  SetActive(stars_panel, false);
  SetActive(thanks_panel, true);
  co_await real_seconds(thanksSeconds);  // real time: the prompt runs on a paused game
  SetActive(thanks_panel, false);
  // No wait follows, so the hand-over happens in the same step as the prompt's closing.
  gameObject().SetActive(false);
  Open_complete_panel();
}

// The endless manager takes precedence; the career lookup runs only without one. When called
// directly with neither manager present, the prompt stays as it was.
void rate_us::Open_complete_panel() {
  bool handed_over = false;
  if (Endlessgameplaymanger* gm = Endlessgameplaymanger::instance) {
    gm->afterrate();
    handed_over = true;
  } else {
    handed_over = CallCareerAfterrate();
  }
  if (handed_over) gameObject().SetActive(false);
}

RK_REGISTER(rate_us) {
  r.field("Stars", &rate_us::Stars);
  r.field("given_star", &rate_us::given_star);
  r.field("stars_panel", &rate_us::stars_panel);
  r.field("thanks_panel", &rate_us::thanks_panel);
  r.field("warning_text", &rate_us::warning_text);
  r.field("animstar", &rate_us::animstar);
  r.field("storeUrl", &rate_us::storeUrl);
  r.field("thanksSeconds", &rate_us::thanksSeconds);
  r.op("Click_star", &rate_us::Click_star);
  r.op("Click_Rate", &rate_us::Click_Rate);
  r.op("Say_thanks", &rate_us::Say_thanks);
  r.op("Open_complete_panel", &rate_us::Open_complete_panel);
}

}  // namespace rk
