#pragma once
// Scene 3's feedback that holds no game rule: what the player sees when the run costs coins, and panels
// that come in gently. They read the run's counters and never change them.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace rk {

class Camera;
class Engine;
class EngineTone;
class GameObject;
class Image;
class Text;

// A paid hit (the run's coins drop while the run is on): "-N" floats up from the rickshaw and fades, the
// screen flashes red for a moment and the camera shakes briefly.
class HitFeedback : public Component {
 public:
  Ref<Text> label;             // the floating "-N"; its rect is anchored at the canvas's bottom left
  Ref<Image> flash;            // a full-screen tint, shown only during the flash
  Ref<GameObject> target;      // where the number starts (the rickshaw)
  Ref<Camera> camera;          // projects the target onto the screen
  Ref<GameObject> shaken;      // moved by the shake (the camera object, on its rig)
  float floatSeconds = 0.9f;   // game seconds the number floats
  float floatRise = 90.0f;     // reference units it rises meanwhile
  float startHeight = 2.4f;    // metres above the target where it starts
  float flashSeconds = 0.25f;  // game seconds of the red flash
  float flashAlpha = 0.35f;    // 0..1 at its start
  float shakeSeconds = 0.3f;   // game seconds of the camera shake
  float shakeMetres = 0.12f;   // its largest offset

  // Starts the feedback for a loss of `coins` (also what the coin watch calls).
  void Show(int coins);

  void Start() override;
  void Update() override;

 private:
  float last_coins_ = 0.0f;
  float age_ = -1.0f;  // game seconds since the last hit; < 0: none showing
  glm::vec3 shake_rest_{0.0f};
};

// Fades its object's CanvasGroup in each time the object is shown, in real time (panels that open on a
// paused game): it starts just above 0, so the panel's buttons take a press from its first frame, stays
// faint for `holdSeconds` (what happened under it stays in view) and reaches 1 after `seconds`.
class FadeIn : public Component {
 public:
  float seconds = 0.9f;       // real seconds to full alpha
  float holdSeconds = 0.35f;  // real seconds at the start alpha first
  float startAlpha = 0.05f;   // 0..1

  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0.0f;
};

}  // namespace rk

namespace rk {

// Gives the rickshaw's engine tone the run speed each frame (ScrollTexture::scrollSpeed): the engine's
// note and loudness climb as the run speeds up and drop at a hit.
class RunEngineTone : public Component {
 public:
  Ref<EngineTone> tone;
  void Update() override;
};

// The paid-hit feedback of scene 3 on a canvas of its own (over the HUD): the floating number follows
// `target` through `camera`, whose object shakes.
HitFeedback* BuildHitFeedback(Engine& e, GameObject* target, Camera* camera);

}  // namespace rk
