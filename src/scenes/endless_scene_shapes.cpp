/*
 * Creates one coloured primitive as a child object, placed and scaled in its parent's local space.
 */
#include "scenes/endless_scene_shapes.h"

#include "platform/core/engine.h"

namespace rk::shapes {

MeshRenderer* Part(GameObject* parent, const std::string& name, MeshShape shape, glm::vec3 position,
                   glm::vec3 size, glm::vec4 colour) {
  GameObject* o = parent->engine().CreateObject(name, &parent->transform());
  o->transform().setLocalPosition(position);
  o->transform().setLocalScale(size);
  auto* m = o->AddComponent<MeshRenderer>();
  m->shape = shape;
  m->color = colour;
  // Returned so callers can go on to rotate the part, as wheels do, or set its pattern.
  return m;
}

}  // namespace rk::shapes
