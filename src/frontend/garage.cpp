/*
 * Runs the garage screen on top of the progress store: the selected car, car ownership and coins
 * are read from the store when needed and not cached in members. Start finds the scene objects,
 * marks the first car owned and puts the selected one on show; changeSelected stores a new index
 * and rebuilds the display from it. A purchase goes from buyCar, which opens the confirmation, to
 * buy, which pays and starts the new-car label. The fades are split: a handler or coroutine raises
 * a flag, and Update lowers the opacity frame by frame.
 */
#include "frontend/garage.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "endless/car_controls.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/app_settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/store/progress_store.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rk {
namespace {

constexpr float kNewCarShowSeconds = 1.0f;    // game time the new-car label stays opaque
constexpr float kTransitionSeconds = 1.0f;    // game time the screen transition runs before a load
constexpr float kStartPanelFadeRate = 2.0f;   // opacity per second of the start panel's fade-out
constexpr float kNewCarLabelFadeRate = 1.0f;  // opacity per second of the new-car label's fade-out

ProgressStore& Store() { return ProgressPrefs::Get(); }

void Show(const Ref<GameObject>& object, bool active) {
  if (GameObject* o = object.get()) o->SetActive(active);
}

// The text of an object: its own Text, or its first child's.
Text* TextOf(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  if (!o) return nullptr;
  if (Text* t = o->GetComponent<Text>()) return t;
  return o->GetComponentInChildren<Text>(true);
}

// A missing object or text is skipped without a log line, so a scene without a given label still
// runs.
void SetText(const Ref<GameObject>& object, const std::string& text) {
  if (Text* t = TextOf(object)) t->text = text;
}

// The fade group of a panel, made on first use so a panel without one still fades.
CanvasGroup* FadeGroup(const Ref<GameObject>& object) {
  GameObject* o = object.get();
  if (!o) return nullptr;
  if (CanvasGroup* g = o->GetComponent<CanvasGroup>()) return g;
  return o->AddComponent<CanvasGroup>();
}

// UI labels are placed by anchoredPosition, other objects by local position. SetLabelPosition
// makes the same choice, so a position read here can be written back there; for a UI label z is
// reported as 0 and ignored on writing.
glm::vec3 LabelPosition(GameObject& label) {
  if (RectTransform* r = label.GetComponent<RectTransform>())
    return {r->anchoredPosition.x, r->anchoredPosition.y, 0.0f};
  return label.transform().localPosition();
}

void SetLabelPosition(GameObject& label, const glm::vec3& p) {
  if (RectTransform* r = label.GetComponent<RectTransform>())
    r->anchoredPosition = {p.x, p.y};
  else
    label.transform().setLocalPosition(p);
}

}  // namespace

int garage::SelectedCar() const {
  const int stored = Store().GetInt("selectedCar", 0);
  const int count = static_cast<int>(cars.size());
  // std::clamp needs its low bound <= its high bound, and an empty list would give it 0 and -1.
  if (count == 0) return 0;
  // With 4 cars a stored 9 reads as 3 and a stored -2 as 0. Only the returned index is corrected:
  // the store keeps its value until changeSelected writes a new one, and calls made before that
  // log again.
  const int index = std::clamp(stored, 0, count - 1);
  if (index != stored)
    log::warn(
        fmt::format("garage: \"selectedCar\" = {} is outside the {} cars; read as {}", stored, count, index));
  return index;
}

// The pointer refers into cars, so it must not be kept across a change to that vector. It is null
// only for an empty list, which callers have to test for.
const Car* garage::Shown() const {
  if (cars.empty()) return nullptr;
  return &cars[static_cast<size_t>(SelectedCar())];
}

void garage::Start() {
  ProgressStore& store = Store();
  // Written before checkCarSettings reads ownership further down, so the first car shows without
  // the lock even on a fresh store.
  if (!cars.empty()) store.SetInt(cars[0].carName, 1);
  Engine& e = engine();
  startPanel = e.Find("Start panel", true);
  startPanelContent = e.Find("start panel content", true);
  if (GameObject* t = e.Find("screen transition", true)) screenTransition = t->GetComponent<Animator>();
  leftButton = e.Find("Left", true);
  rightButton = e.Find("Right", true);
  carName = e.Find("car name", true);
  carLock = e.Find("locked car panel", true);
  carPrice = e.Find("car price", true);
  coinsLabel = e.Find("coins", true);
  locationPanel = e.Find("location panel", true);
  buyWarning = e.Find("Buy warning", true);
  newCarLabel = e.Find("New car label", true);

  if (const Car* car = Shown()) SetText(carPrice, std::to_string(car->carPrice));
  Show(startPanel, true);
  Show(startPanelContent, true);
  if (CanvasGroup* g = FadeGroup(startPanel)) g->alpha = 1.0f;
  Show(locationPanel, false);
  Show(buyWarning, false);
  SetText(coinsLabel, std::to_string(store.GetInt("coins")));
  if (GameObject* label = newCarLabel.get()) {
    // Remembered before the label first rises, because Update moves the label itself and
    // NewCarSequence has to return it to this point.
    newCarLabelStartPos = LabelPosition(*label);
    label->SetActive(false);
  }
  checkCarSettings();
  std::vector<AudioSource*> sources;
  gameObject().GetComponents<AudioSource>(sources);
  // The order of the audio sources on this object decides their use: the first serves Click, the
  // second ShortClick. With a single source, buttonAudioShort keeps whatever it held.
  if (!sources.empty()) buttonAudio = sources[0];
  if (sources.size() > 1) buttonAudioShort = sources[1];
  checkButtons();
}

// The panel references are static and outlive this component. Clearing them keeps rotateCar from
// consulting the panel of a garage that is gone.
void garage::OnDestroy() {
  startPanel = {};
  startPanelContent = {};
}

// Builds the model of the selected car and fills in its name, speed and lock state. The previous
// model is not removed here: changeSelected destroys it first, since currentCar is overwritten
// below.
void garage::checkCarSettings() {
  const Car* car = Shown();
  if (!car) return;
  GameObject* platform = engine().Find("Platform", true);
  // Stays empty when the template is unset or carries no CarControls; the slider then keeps its
  // previous value instead of dropping to 0.
  std::optional<int> top_speed;
  if (car->carTemplate) {
    GameObject* made = nullptr;
    {
      // The template's own top speed is read before the copy wakes (its creation starts it at the run's
      // countdown speed).
      Engine::BuildScope scope(engine());
      made = engine().Instantiate(car->carTemplate, glm::vec3(0.0f), transform().rotation(),
                                  platform ? &platform->transform() : nullptr);
      if (const CarControls* controls = made->GetComponent<CarControls>()) top_speed = controls->highSpeed;
    }
    currentCar = made;
    // These steps follow the build scope, so they act on a copy that has already woken: its magnet
    // is hidden, its controls are disabled and its first audio source is stopped.
    if (CarControls* controls = made->GetComponent<CarControls>()) {
      if (GameObject* magnet = controls->magnetObject.get()) magnet->SetActive(false);
      controls->setEnabled(false);
      std::vector<AudioSource*> sources;
      made->GetComponents<AudioSource>(sources);
      if (!sources.empty()) sources[0]->Stop();
    }
  }
  SetText(carName, car->carName);
  if (Slider* s = speedSlider.get(); s && top_speed) s->SetValue(static_cast<float>(*top_speed));
  // Any nonzero value under the car's name counts as owned. The price text is refreshed only for a
  // locked car.
  if (Store().GetInt(car->carName) != 0) {
    Show(carLock, false);
  } else {
    Show(carLock, true);
    SetText(carPrice, std::to_string(car->carPrice));
  }
}

// With 3 cars, index 0 shows only the right arrow, index 1 both and index 2 only the left, so
// browsing stops at the ends and does not wrap.
void garage::checkButtons() {
  const int selected = SelectedCar();
  Show(leftButton, selected > 0);
  Show(rightButton, selected + 1 != static_cast<int>(cars.size()));
}

void garage::changeSelected(int direction) {
  ShortClick();
  const int count = static_cast<int>(cars.size());
  if (count == 0) return;
  // The step is added to the corrected index and clamped again. With 4 cars a stored 9 reads as 3,
  // so direction -1 stores 2, which also repairs the stored value; at the last car, +1 stores 3
  // again and the same car is rebuilt.
  Store().SetInt("selectedCar", std::clamp(SelectedCar() + direction, 0, count - 1));
  // The old model has to go before checkCarSettings puts the new one in currentCar, or both would
  // stay in the scene.
  if (GameObject* shown = currentCar.get()) engine().Destroy(shown);
  currentCar = {};
  checkCarSettings();
  checkButtons();
}

// Nothing is paid here. With too few coins the press has no effect, not even a click sound; 500
// coins against a price of 500 pass.
void garage::buyCar() {
  const Car* car = Shown();
  if (!car || Store().GetInt("coins") < car->carPrice) return;
  Click();
  Show(buyWarning, true);
}

void garage::buy() {
  Click();
  // The car comes from the current selection and is not remembered from buyCar, so payment,
  // ownership key and label all refer to the car selected at the moment of confirming.
  const Car* car = Shown();
  if (!car) return;
  ProgressStore& store = Store();
  // The confirmation may have stayed open while the balance changed: it never buys below the price.
  const int coins = store.GetInt("coins");
  if (coins < car->carPrice) {
    Show(buyWarning, false);
    return;
  }
  store.SetInt("coins", coins - car->carPrice);
  SetText(coinsLabel, std::to_string(store.GetInt("coins")));
  store.SetInt(car->carName, 1);
  Show(carLock, false);
  Show(buyWarning, false);
  newCar(car->carName);
}

void garage::cancel() {
  Click();
  Show(buyWarning, false);
}

void garage::newCar(const std::string& name) { StartCoroutine(NewCarSequence(name)); }

// Takes the name by value, so the coroutine owns its text however long the caller's string lives.
// Flag, opacity and position are reset before the label is shown, since an earlier run leaves it
// risen and faded.
Routine garage::NewCarSequence(std::string name) {
  GameObject* label = newCarLabel.get();
  if (!label) co_return;
  newCarFade = false;
  if (CanvasGroup* g = FadeGroup(newCarLabel)) g->alpha = 1.0f;
  SetText(newCarLabel, name + " unlocked!");
  SetLabelPosition(*label, newCarLabelStartPos);
  label->SetActive(true);
  // Update lifts the label from the moment it is active but fades it only once newCarFade is set.
  // At the default rise of 20 units per second, 1 second opaque and 1 second fading carry it about
  // 40 units.
  co_await seconds(kNewCarShowSeconds);
  newCarFade = true;
}

void garage::play() {
  Click();
  // Update does the fading: from opacity 1 at 2 per second the panel is gone after about 0.5
  // seconds, and rotateCar turns the car once the panel is inactive.
  fading = true;
}

void garage::race() {
  Click();
  Show(locationPanel, true);
}

void garage::back() {
  ShortClick();
  Show(locationPanel, false);
}

void garage::openScene(const std::string& scene) {
  ShortClick();
  StartCoroutine(LoadSceneSequence(scene));
}

Routine garage::LoadSceneSequence(std::string scene) {
  // A missing animator skips the animation but not the wait. The scene name is the coroutine's own
  // copy because it is needed after that wait.
  if (Animator* a = screenTransition.get()) a->SetBool("transition", true);
  co_await seconds(kTransitionSeconds);
  SceneManager::LoadScene(scene);
}

void garage::quit() { Application::Quit(); }

void garage::Update() {
  const float dt = Time::deltaTime;
  if (fading) {
    if (CanvasGroup* g = FadeGroup(startPanel)) {
      g->alpha -= kStartPanelFadeRate * dt;
      if (g->alpha <= 0.0f) {
        g->alpha = 0.0f;
        fading = false;
        Show(startPanel, false);
      }
    } else {
      // Without a panel there is nothing to fade, so the request is dropped and not retried on the
      // next frame.
      fading = false;
    }
  }
  GameObject* label = newCarLabel.get();
  if (label && label->activeSelf()) {
    glm::vec3 p = LabelPosition(*label);
    p.y += newCarRise * dt;
    SetLabelPosition(*label, p);
    if (newCarFade) {
      if (CanvasGroup* g = FadeGroup(newCarLabel)) {
        g->alpha -= kNewCarLabelFadeRate * dt;
        if (g->alpha <= 0.0f) {
          g->alpha = 0.0f;
          // Deactivating the label also ends the rise, which depends on activeSelf. The label
          // stays where it stopped until NewCarSequence puts it back.
          label->SetActive(false);
          newCarFade = false;
        }
      }
    }
  }
}

void garage::Click() {
  if (AudioSource* a = buttonAudio.get()) a->Play();
}

void garage::ShortClick() {
  if (AudioSource* a = buttonAudioShort.get()) a->Play();
}

RK_REGISTER_RECORD(Car) {
  r.field("carTemplate", &Car::carTemplate);
  r.field("carName", &Car::carName);
  r.field("carPrice", &Car::carPrice);
}

// The carName and carPrice registered here are text objects on the screen, not the data fields of
// the same names registered for Car above.
RK_REGISTER(garage) {
  r.field("speedSlider", &garage::speedSlider);
  r.field("cars", &garage::cars);
  r.field("startPanel", &garage::startPanel);
  r.field("startPanelContent", &garage::startPanelContent);
  r.field("screenTransition", &garage::screenTransition);
  r.field("currentCar", &garage::currentCar);
  r.field("leftButton", &garage::leftButton);
  r.field("rightButton", &garage::rightButton);
  r.field("carName", &garage::carName);
  r.field("carLock", &garage::carLock);
  r.field("carPrice", &garage::carPrice);
  r.field("coinsLabel", &garage::coinsLabel);
  r.field("locationPanel", &garage::locationPanel);
  r.field("buyWarning", &garage::buyWarning);
  r.field("newCarLabel", &garage::newCarLabel);
  r.field("buttonAudio", &garage::buttonAudio);
  r.field("buttonAudioShort", &garage::buttonAudioShort);
  r.field("newCarLabelStartPos", &garage::newCarLabelStartPos);
  r.field("fading", &garage::fading);
  r.field("newCarFade", &garage::newCarFade);
  r.field("newCarRise", &garage::newCarRise);
  r.op("checkCarSettings", &garage::checkCarSettings);
  r.op("checkButtons", &garage::checkButtons);
  r.op("changeSelected", &garage::changeSelected);
  r.op("buyCar", &garage::buyCar);
  r.op("buy", &garage::buy);
  r.op("cancel", &garage::cancel);
  r.op("newCar", &garage::newCar);
  r.op("play", &garage::play);
  r.op("race", &garage::race);
  r.op("back", &garage::back);
  r.op("openScene", &garage::openScene);
  r.op("quit", &garage::quit);
}

}  // namespace rk
