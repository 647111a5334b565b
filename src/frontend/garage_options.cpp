/*
 * Connects the option controls to the progress store, the platform's quality settings and the
 * game-time scale. The steering and quality setters change the state first and then refresh their
 * text from it, and Start runs the same refreshes, so the texts follow the state and not the
 * button pressed. restart and garage share one coroutine that waits, resets the time scale and
 * loads.
 */
#include "frontend/garage_options.h"

#include <fmt/format.h>

#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace rk {

void Manager::Awake() { instance = this; }

void Manager::OnDestroy() {
  // If another Manager has taken over the pointer in the meantime, its registration is left alone.
  if (instance == this) instance = nullptr;
}

void Manager::Start() {
  // A reference that is already set is kept; the search by name runs only for an empty one.
  if (!adOption) adOption = engine().Find("ad option", true);
  if (GameObject* o = adOption.get()) o->SetActive(false);
  if (!adTimer)
    if (GameObject* t = engine().Find("Ad option timer", true)) adTimer = t->GetComponent<Image>();
  if (Image* i = adTimer.get()) i->SetFillAmount(1.0f);
  if (Text* t = bestDistanceText.get())
    t->text = fmt::format("BEST {:.2f} KM", ProgressPrefs::Get().GetFloat("bestDistance"));
  ShowQuality();
  ShowSteering();
}

void Manager::openOptionsPanel() { Time::timeScale = 0.0f; }

// Sets 1 whatever the scale was before the panel opened; no earlier value is remembered.
void Manager::closeOptionsPanel() { Time::timeScale = 1.0f; }

void Manager::useTouchControls() {
  ProgressPrefs::Get().SetInt("touchControls", 0);
  ShowSteering();
}

void Manager::useTiltControls() {
  ProgressPrefs::Get().SetInt("touchControls", 1);
  ShowSteering();
}

void Manager::ShowSteering() {
  // Any stored value other than 1 reads as "Touch".
  if (Text* t = steeringText.get())
    t->text = ProgressPrefs::Get().GetInt("touchControls") == 1 ? "Tilt" : "Touch";
}

void Manager::SetQuality(int qualityLevel) {
  ProgressStore& store = ProgressPrefs::Get();
  // The level applied, which the platform keeps inside its levels, is the one stored.
  QualitySettings::SetQualityLevel(qualityLevel);
  store.SetInt("QualityLevel", QualitySettings::GetQualityLevel());
  store.SetInt("QualityLevelChanged", 1);
  ShowQuality();
}

void Manager::ShowQuality() {
  Text* t = qualityText.get();
  if (!t) return;
  // Shows the level in force, not the stored one. With 6 names, level 2 shows names[2], while
  // level 6 has no name and appears as "6".
  const int level = QualitySettings::GetQualityLevel();
  const auto& names = QualitySettings::names();
  t->text = level >= 0 && level < static_cast<int>(names.size()) ? names[static_cast<size_t>(level)]
                                                                 : std::to_string(level);
}

// The garage's coins, selected car and car ownership live in this same store, so they are erased
// too.
void Manager::DeleteProgress() { ProgressPrefs::Get().DeleteAll(); }

// The scene name is read at the press, before the wait, and handed to the coroutine by value.
void Manager::restart() { StartCoroutine(LoadAfterWait(SceneManager::ActiveSceneName())); }

void Manager::garage() { StartCoroutine(LoadAfterWait("Garage")); }

// Real time: the options panel that offers these has stopped game time. The pause was the panel's, and
// the panel goes with the scene, so the new scene starts at time scale 1.
Routine Manager::LoadAfterWait(std::string scene) {
  co_await real_seconds(loadWaitSeconds);
  Time::timeScale = 1.0f;
  SceneManager::LoadScene(scene);
}

RK_REGISTER(Manager) {
  r.field("instance", &Manager::instance);
  r.field("adOption", &Manager::adOption);
  r.field("adTimer", &Manager::adTimer);
  r.field("bestDistanceText", &Manager::bestDistanceText);
  r.field("qualityText", &Manager::qualityText);
  r.field("steeringText", &Manager::steeringText);
  r.field("loadWaitSeconds", &Manager::loadWaitSeconds);
  r.op("openOptionsPanel", &Manager::openOptionsPanel);
  r.op("closeOptionsPanel", &Manager::closeOptionsPanel);
  r.op("useTouchControls", &Manager::useTouchControls);
  r.op("useTiltControls", &Manager::useTiltControls);
  r.op("SetQuality", &Manager::SetQuality);
  r.op("DeleteProgress", &Manager::DeleteProgress);
  r.op("restart", &Manager::restart);
  r.op("garage", &Manager::garage);
}

}  // namespace rk
