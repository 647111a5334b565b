#pragma once
// A collision shape on a game object: solid, or a trigger volume (isTrigger) that reports OnTriggerEnter /
// OnTriggerExit to both objects instead of pushing anything. An object may carry several.
//
// Shapes take the object's world position, rotation and scale. A collider without a Rigidbody on its object
// follows its transform wherever code moves it. On an object with a Rigidbody, the object's own solid
// colliders make up that body's shape and its trigger colliders follow the body; colliders on child objects
// are not part of the parent's body (they follow their transforms, and never meet the parent's colliders).
//
// Field changes (isTrigger, center, size, radius, the object's layer) reach contacts at the next physics
// step: the fields tell the world when they change (collider_field.h, object_layer.h), and a step brings
// over only the colliders that changed. Ray casts see moves of the transform, the layer and isTrigger at
// once, new sizes from the next step. Disabling the collider, deactivating or destroying its object ends its
// contacts at once: every trigger pair it was in gets its OnTriggerExit.
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/collider_field.h"

namespace rk {

class Rigidbody;
struct ColliderProxy;

class Collider : public Component {
 public:
  ~Collider() override;

  ColliderValue<bool> isTrigger{*this, false};
  // The shape's centre in the object's local space (scaled with the object).
  ColliderVector center{*this, glm::vec3(0.0f)};

  // The enabled Rigidbody on this object whose shape includes this collider, or null.
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  enum class Shape { Box, Sphere };
  explicit Collider(Shape shape) : shape_(shape) {}

 private:
  friend struct PhysicsWorldAccess;
  friend void NoteColliderChanged(Collider& c);
  void LayerChanged() override;
  Shape shape_;
  ColliderProxy* proxy_ = nullptr;  // the physics world's record, while one exists
};

}  // namespace rk
