#pragma once
// A raycast vehicle on static boxes handled by Bullet alone: no components, no transform sync, no events.
// It is the yardstick the engine's vehicle world is measured against (bench/career_bench.cpp): the same
// broadphase, solver and world settings as the physics world, the same chassis (a box in a compound shape,
// its mass, inertia and damping), the same wheels, tuning and drive as `Vehicle`, the same statics.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace rk {

class Vehicle;

struct ReferenceBox {
  glm::vec3 centre{0.0f};  // world, m
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 size{1.0f};  // full edges, m
  bool trigger = false;
};

class BulletVehicleReference {
 public:
  // `car` gives the wheel layout, tuning and drive (read once); the chassis is a box of `chassis_size`
  // centred on the body, of `mass` kg with `angular_drag` (as Rigidbody.angularDrag), at the pose given.
  BulletVehicleReference(const std::vector<ReferenceBox>& statics, const Vehicle& car, glm::vec3 chassis_size,
                         float mass, float angular_drag, glm::vec3 position, glm::quat rotation);
  ~BulletVehicleReference();
  BulletVehicleReference(const BulletVehicleReference&) = delete;
  BulletVehicleReference& operator=(const BulletVehicleReference&) = delete;

  // One physics step of `dt` s with these inputs (-1..1, as Vehicle.throttle and Vehicle.steer).
  void Step(float throttle, float steer, float dt);

  glm::vec3 position() const;
  float forwardSpeed() const;
  int wheelsOnGround() const;

 private:
  struct State;
  std::unique_ptr<State> s_;
};

}  // namespace rk
