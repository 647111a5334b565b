#pragma once
// Models of scene 3 are built from coloured primitives: one child object per part.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/render/mesh_renderer.h"

namespace rk {

class GameObject;

namespace shapes {

inline constexpr glm::vec4 kAsphalt{0.22f, 0.22f, 0.24f, 1.0f};

// A child of `parent` at `position` (local) of `size` (for a plane: 10 x 10 units per unit of size).
MeshRenderer* Part(GameObject* parent, const std::string& name, MeshShape shape, glm::vec3 position,
                   glm::vec3 size, glm::vec4 colour);

}  // namespace shapes
}  // namespace rk
