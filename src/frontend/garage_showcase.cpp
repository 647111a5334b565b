/*
 * Turns showcase models from pointer input, one behaviour reading screen positions and the other
 * the "Mouse X" axis. Neither uses delta time, so the idle speeds follow the frame rate.
 */
#include "frontend/garage_showcase.h"

#include <cmath>

#include "frontend/garage.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/input/input.h"

namespace rk {

void rotateCar::Start() { rotation = glm::vec3(0.0f); }

void rotateCar::Update() {
  if (GameObject* start = garage::startPanel.get(); start && start->activeInHierarchy()) return;
  // Taking the press position as reference makes the first offset 0, not the distance since the
  // last drag.
  if (Input::GetMouseButtonDown(0)) mouseReference = Input::mousePosition();
  if (!Input::GetMouseButton(0)) {
    rotation = {0.0f, sensitivity, 0.0f};
    transform().Rotate(rotation);
    return;
  }
  const glm::vec3 now = Input::mousePosition();
  mouseOffset = now - mouseReference;
  // With sensitivity 0.4, an offset of (10, 5) turns by -(10 + 5) x 0.4 = -6 degrees.
  rotation = {0.0f, -(mouseOffset.x + mouseOffset.y) * sensitivity, 0.0f};
  transform().Rotate(rotation);
  mouseReference = now;
}

void Spinner::Update() {
  if (Input::GetMouseButtonDown(0)) {
    f_difX = 0.0f;
    return;
  }
  if (!Input::GetMouseButton(0)) {
    // Both tests can act in one frame: 0.52 drops to 0.47 and returns to 0.52, so the speed
    // settles near 0.5.
    if (f_difX > 0.5f) f_difX -= 0.05f;
    if (f_difX < 0.5f) f_difX += 0.05f;
    transform().Rotate({0.0f, f_difX * static_cast<float>(i_direction), 0.0f});
    return;
  }
  const float a = Input::GetAxis("Mouse X");
  // f_lastX holds the previous drag frame's movement negated, so movements of 0.3 and then 0.5
  // give 0.8.
  f_difX = std::fabs(f_lastX - a);
  if (f_lastX < a) {
    i_direction = -1;
    transform().Rotate({0.0f, -f_difX, 0.0f});
  }
  if (f_lastX > a) {
    i_direction = 1;
    transform().Rotate({0.0f, f_difX, 0.0f});
  }
  f_lastX = -a;
}

RK_REGISTER(rotateCar) {
  r.field("sensitivity", &rotateCar::sensitivity);
  r.field("mouseReference", &rotateCar::mouseReference);
  r.field("mouseOffset", &rotateCar::mouseOffset);
  r.field("rotation", &rotateCar::rotation);
}

RK_REGISTER(Spinner) {
  r.field("f_lastX", &Spinner::f_lastX);
  r.field("f_difX", &Spinner::f_difX);
  r.field("i_direction", &Spinner::i_direction);
}

}  // namespace rk
