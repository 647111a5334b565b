#pragma once
// The small components that serve cut-scenes (the intros of the career and free rides): a timeline
// controller that freezes its timeline once where it waits for the player, a caption typer, a skip button
// hidden on the very first cut-scene, and delayed callbacks after an object is enabled or disabled.
#include <string>
#include <vector>

#include "platform/core/callback_list.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace rk {

class AudioSource;
class Text;
class Timeline;

class TimeLineHandler : public Component {
 public:
  Ref<Timeline> Playable;
  bool IsPause = true;  // the next StopPlayable() freezes the timeline

  void StartPlayable();
  void StopPlayable();
  void ResumePlayable();
  void DeactivePlayable();
};

// Reveals its text element's caption one character (one UTF-8 code point) at a time with a click.
class TextTyper : public Component {
 public:
  static inline TextTyper* ins = nullptr;  // the first typer of the app run

  float typeSpeed = 0.1f;        // s between two characters
  float startDelay = 1.0f;       // s before the first
  float volumeVariation = 0.1f;  // the click's volume lies within 1 +- this
  bool startOnCreate = false;
  int counter = 0;  // characters typed so far
  std::string textToType;
  bool typing = false;
  Ref<Text> textComp;
  Ref<AudioSource> audioComp;

  void StartTyping();
  void Type();
  void RandomiseVolume();
  void StopTyping();
  bool IsTyping() const { return typing; }
  // Characters (code points) in the caption.
  int length() const { return static_cast<int>(starts_.size()); }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::vector<size_t> starts_;  // byte offset of each character of textToType
};

// On a cut-scene's skip button: hidden the first time a cut-scene is ever shown ("cutscene" absent).
class skipOn : public Component {
 public:
  void Start() override;
};

class GeneralScript : public Component {
 public:
  float enableEventWait = 0.0f;  // s of game time after enabling
  CallbackList<> enableEvents;
  float disableEventWait = 0.0f;  // s of game time after disabling
  CallbackList<> disableEvents;

  void DelayedEnableEvent();
  void DelayedDisableEvent();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace rk
