#pragma once
// The car garage ("Garage" scene): the lane runner's cars on a platform, browsed one at a time, bought with
// the garage's own money ("coins", which the lane runner's crash pays into) and shown spinning. Ownership of
// a car is the store key of its name (1 = owned); the first car is owned whenever the garage opens. Buying
// needs coins >= the price, so exactly the price buys and leaves 0. The garage finds its objects by name
// before its first frame.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_template.h"
#include "platform/core/routine.h"

namespace rk {

class Animator;
class AudioSource;
class Slider;
class Text;

// One garage entry (scene data).
struct Car {
  ObjectTemplate carTemplate;  // the car: carries a CarControls and audio sources
  std::string carName;         // shown name; also the car's ownership key
  int carPrice = 0;            // in "coins"
};

class garage : public Component {
 public:
  Ref<Slider> speedSlider;  // shows the car's top speed (scene)
  std::vector<Car> cars;    // browsing order; index = "selectedCar" (scene)
  // Found as "Start panel" and "start panel content".
  static inline Ref<GameObject> startPanel;
  static inline Ref<GameObject> startPanelContent;
  Ref<Animator> screenTransition;                  // of the object "screen transition"
  Ref<GameObject> currentCar;                      // the car model on show, a child of "Platform"
  Ref<GameObject> leftButton, rightButton;         // "Left", "Right"
  Ref<GameObject> carName;                         // "car name" (a text)
  Ref<GameObject> carLock;                         // "locked car panel"
  Ref<GameObject> carPrice;                        // "car price" (a text)
  Ref<GameObject> coinsLabel;                      // "coins" (a text)
  Ref<GameObject> locationPanel;                   // "location panel"
  Ref<GameObject> buyWarning;                      // "Buy warning", the purchase confirmation
  Ref<GameObject> newCarLabel;                     // "New car label" (a text with a fade group)
  Ref<AudioSource> buttonAudio, buttonAudioShort;  // the first and second audio source on this object
  glm::vec3 newCarLabelStartPos{0.0f};             // where the new-car label starts (local position)
  bool fading = false;                             // the start panel is fading out
  bool newCarFade = false;                         // the new-car label is fading out
  float newCarRise = 20.0f;                        // units per second the new-car label rises

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void checkCarSettings();
  void checkButtons();
  void changeSelected(int direction);
  void buyCar();
  void buy();
  void cancel();
  void newCar(const std::string& name);
  void play();
  void race();
  void back();
  void openScene(const std::string& scene);
  void quit();

  // The index under "selectedCar" for the cars of this garage: a stored value outside the list is read
  // clamped into it (with one log line).
  int SelectedCar() const;

 private:
  Routine NewCarSequence(std::string name);
  Routine LoadSceneSequence(std::string scene);
  const Car* Shown() const;
  void Click();
  void ShortClick();
};

}  // namespace rk
