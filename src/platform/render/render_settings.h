#pragma once
// Scene-wide look: fog and ambient light. Statics that game code reads and writes (the environment-light
// zones blend the fog colour); scene builders set them.
#include <glm/vec4.hpp>

namespace rk {

struct RenderSettings {
  static inline bool fog = false;
  static inline glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};  // RGBA, 0..1
  static inline float fogDensity = 0.01f;  // per metre: visibility = exp(-density * distance)
  static inline glm::vec4 ambientLight{0.21f, 0.23f, 0.26f, 1.0f};  // added to every lit surface

  static void Reset();
};

}  // namespace rk
