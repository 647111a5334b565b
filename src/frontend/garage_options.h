#pragma once
// Manager: the options of the car garage. Pause (the game-time scale to 0) while the options panel is
// open, the quality level, touch or tilt steering for the lane runner ("touchControls" 0 / 1), erasing the
// whole progress store (the next start is a first start again), and restarting the scene or opening the
// garage. The options panel pauses game time, so restart and garage wait in real time, and the loaded
// scene starts unpaused.
#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace rk {

class Image;
class Text;

class Manager : public Component {
 public:
  static inline Manager* instance = nullptr;

  Ref<GameObject> adOption;    // "ad option", hidden before the first frame
  Ref<Image> adTimer;          // the filled image of "Ad option timer"
  Ref<Text> bestDistanceText;  // shows "bestDistance" when the scene has one (scene)
  Ref<Text> qualityText;       // shows the name of the quality level when the scene has one (scene)
  Ref<Text> steeringText;      // shows "Touch" or "Tilt" from "touchControls" when the scene has one (scene)
  float loadWaitSeconds = 1.0f;  // real time from restart / garage to the load

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void openOptionsPanel();
  void closeOptionsPanel();
  void useTouchControls();
  void useTiltControls();
  void SetQuality(int qualityLevel);
  void DeleteProgress();
  void restart();
  void garage();

 private:
  Routine LoadAfterWait(std::string scene);
  void ShowQuality();
  void ShowSteering();
};

}  // namespace rk
