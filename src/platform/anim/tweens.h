#pragma once
// Tweens started from code, and control of tweens by id.
//
//   DOLocalRotate(carMesh, leftRotation, animationSpeed);       // every frame: eases into the pose
//   DOMove(coin, target, 0.4f).SetEase(Ease::InQuad).OnComplete([] { ... });
//   Tweens::Restart(camera, "boost");                          // the tweens with id "boost" on one object
//   Tweens::Rewind("boost");                                   // ... on every object
//
// A target has at most one code-started tween of each kind: a new DO... call on the same transform and kind
// replaces the running one and starts again from the current value. So a local-rotation tween restarted
// every frame towards the same pose closes a share of the remaining angle each frame and eases into the
// pose without overshooting it (with an ease that stays within [0, 1]); once the calls stop, the last tween
// runs out and ends exactly on the pose.
//
// Start values are taken when a tween first runs (after its delay). Tweens run in game time unless set to
// real time (SetUpdate(true)), and are dropped when their target object is destroyed.
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string_view>

#include "platform/anim/tween_handle.h"

namespace rk {

class GameObject;
class Transform;

TweenHandle DOMove(Transform& target, const glm::vec3& position, float duration);
TweenHandle DOLocalMove(Transform& target, const glm::vec3& local_position, float duration);
TweenHandle DORotate(Transform& target, const glm::vec3& euler_degrees, float duration);
TweenHandle DOLocalRotate(Transform& target, const glm::vec3& euler_degrees, float duration);
TweenHandle DOScale(Transform& target, const glm::vec3& local_scale, float duration);
// Shakes the local position (scale) by `punch` and back: `vibrato` swings per second that die away;
// `elasticity` 0..1 is how far the swings go past the rest value against the punch.
TweenHandle DOPunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
TweenHandle DOPunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);
// Colour, alpha and float tweens through an accessor (a UI element's colour, a light's intensity). The tween
// is dropped when `owner` is destroyed; with no owner it runs until it completes or is killed.
TweenHandle DOColor(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set,
                    const glm::vec4& colour, float duration, GameObject* owner);
TweenHandle DOFade(std::function<glm::vec4()> get, std::function<void(const glm::vec4&)> set, float alpha,
                   float duration, GameObject* owner);
TweenHandle DOFloat(std::function<float()> get, std::function<void(float)> set, float value, float duration,
                    GameObject* owner);

// Control by id. The calls without an object reach every tween with the id (an empty id matches none);
// those with an object reach its tweens with the id (an empty id: all of its tweens). Each returns how many
// tweens it reached.
struct Tweens {
  static int Play(std::string_view id);
  static int Restart(std::string_view id);
  static int Rewind(std::string_view id);
  static int Pause(std::string_view id);
  static int Kill(std::string_view id);
  static int Complete(std::string_view id);
  static int Play(const GameObject& object, std::string_view id = {});
  static int Restart(const GameObject& object, std::string_view id = {});
  static int Rewind(const GameObject& object, std::string_view id = {});
  static int Pause(const GameObject& object, std::string_view id = {});
  static int Kill(const GameObject& object, std::string_view id = {});
  static int Complete(const GameObject& object, std::string_view id = {});
  // Tweens that exist (playing, paused or complete and kept) / that are playing, with this id ("" any) on
  // this object (null: any).
  static int Count(std::string_view id = {}, const GameObject* object = nullptr);
  static int CountPlaying(std::string_view id = {}, const GameObject* object = nullptr);
  static void KillAll();
};

}  // namespace rk
