#pragma once
// Small helpers of scene content: parenting onto the last road piece, short-lived effects, a contact
// logger for checking a scene, and an editor marker.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace rk {

// When enabled, moves itself under the road piece the road streamer created last (`RoodPooling.env`),
// keeping its world pose; nothing while there is no streamer or no piece yet.
class ParentSetter : public Component {
 public:
  void OnEnable() override;
};

// Destroys its object `lifetime` seconds of game time after its first frame.
class deleteParticles : public Component {
 public:
  float lifetime = 1.0f;  // seconds
  void Start() override;
};

// Writes the name of every object it touches, by trigger or by collision, to the engine log.
class collisiontest : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;
};

// A marker for laying out a scene: a sphere of `radius` in `color` at its position, meant for a scene
// editor's view. The game's own views never draw it, so in play it only carries its values.
class Gizmoz : public Component {
 public:
  glm::vec3 color{1.0f, 1.0f, 1.0f};  // linear RGB, 0..1
  float radius = 1.0f;                // units
};

}  // namespace rk
