/*
 * Drives a traffic vehicle round a closed loop of straight legs without physics forces. Each frame
 * it takes the smaller of the room to the stop line and the room to traffic ahead, derives a speed
 * from which it could still stop, moves along the leg and sets its pose. The position is held as
 * `leg` and `along`; the transform is only their result, though the forward ray starts from it, so
 * Pose must follow each change.
 */
#include "career/map_traffic.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "career/traffic_signal.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace rk {
namespace {

constexpr float kOpenRoad = 1e6f;     // m: nothing to stop for
constexpr float kSameHeading = 0.5f;  // cosine: a vehicle ahead within 60° of this one's heading
constexpr float kRayHeight = 0.8f;    // m above the road of the forward ray
constexpr float kStandStill = 0.05f;  // m: with less room than this it stands (no creeping up forever)

}  // namespace

// Places the vehicle at a distance along the loop, standing still. Distances wrap both ways: on
// legs of 100 m and 200 m, -50 becomes 250, which is 150 m into the second leg.
void MapTrafficCar::PlaceAt(float distance) {
  speed = 0.0f;
  leg = 0;
  along = 0.0f;
  const TrafficLoopPath* path = loop.get();
  if (!path || path->empty()) return;
  float total = 0.0f;
  for (const TrafficLeg& l : *path) total += l.length;
  // A loop without length would make the remainder below meaningless.
  if (total <= 0.0f) return;
  distance = std::fmod(distance, total);
  if (distance < 0.0f) distance += total;
  while (distance > (*path)[static_cast<size_t>(leg)].length) {
    distance -= (*path)[static_cast<size_t>(leg)].length;
    leg = (leg + 1) % static_cast<int>(path->size());
  }
  along = distance;
  Pose();
}

void MapTrafficCar::Start() { Pose(); }

// The yaw comes from the leg's x and z: along +z it is 0, along +x 90°. Height differences do not
// tilt the vehicle.
void MapTrafficCar::Pose() {
  const TrafficLoopPath* path = loop.get();
  if (!path || path->empty()) return;
  const TrafficLeg& l = (*path)[static_cast<size_t>(leg)];
  transform().setPosition(l.from + l.direction * along);
  transform().setRotation(glm::angleAxis(std::atan2(l.direction.x, l.direction.z), glm::vec3(0, 1, 0)));
}

// The ray starts 5 cm beyond the front so that it does not begin inside this vehicle. Only the
// nearest hit counts: the player blocks whatever its heading, another vehicle only when going
// roughly the same way, so oncoming and crossing traffic does not stop this one.
float MapTrafficCar::FreeAhead() const {
  const glm::vec3 forward = transform().forward();
  const glm::vec3 front =
      transform().position() + forward * (halfLength + 0.05f) + glm::vec3(0, kRayHeight, 0);
  RaycastHit hit;
  if (!Physics::Raycast(front, forward, lookAhead, rayMask, hit) || !hit.gameObject) return kOpenRoad;
  if (hit.gameObject->CompareTag("Player")) return hit.distance;
  if (const MapTrafficCar* other = hit.gameObject->GetComponent<MapTrafficCar>())
    if (glm::dot(other->transform().forward(), forward) > kSameHeading) return hit.distance;
  return kOpenRoad;
}

// Room from the front to the stop line: line at 50 m, centre at 40 m, half length 2 m gives 8 m.
// Needs a non-empty loop, which Update checks first.
float MapTrafficCar::RoomToSignal() const {
  const TrafficLeg& l = (*loop)[static_cast<size_t>(leg)];
  const TrafficSignal* signal = l.signal.get();
  if (!signal || l.stopLine < 0.0f) return kOpenRoad;
  const float room = l.stopLine - (along + halfLength);
  // Up to half a metre over the line still counts as waiting at it, so a slight overshoot does not
  // send the vehicle through a red light.
  if (room < -0.5f) return kOpenRoad;  // already over the line: clear the junction
  switch (signal->Light(l.axis)) {
    case SignalLight::Green:
      return kOpenRoad;
    case SignalLight::Red:
      return std::max(room, 0.0f);
    // The braking distance is v² / 2b: at 8 m/s with braking 4 it is 8 m, so 10 m of room means
    // stop and 6 m means drive on.
    case SignalLight::Amber:
      // Stop when it can do so comfortably; otherwise go on through.
      return room >= speed * speed / (2.0f * braking) ? room : kOpenRoad;
  }
  return kOpenRoad;
}

void MapTrafficCar::Update() {
  const TrafficLoopPath* path = loop.get();
  if (!path || path->empty()) return;
  const float dt = Time::deltaTime;
  if (dt <= 0.0f) return;
  const float to_signal = RoomToSignal();
  const float ahead = FreeAhead();
  const float to_traffic = ahead >= kOpenRoad ? kOpenRoad : std::max(ahead - gap, 0.0f);
  // Both flags mean that something limits the room, even while the vehicle is still rolling
  // towards it.
  heldBySignal = to_signal < kOpenRoad;
  heldByTraffic = to_traffic < kOpenRoad;
  const float room = std::min(to_signal, to_traffic);
  // The fastest speed from which it still stops within `room`.
  const float allowed = room < kStandStill ? 0.0f : std::min(cruiseSpeed, std::sqrt(2.0f * braking * room));
  // Speeding up is spread over time, while a lower limit applies at once. As the room shrinks the
  // limit falls with it, which gives the braking curve: with braking 4, 8 m of room allows 8 m/s
  // and 2 m allows 4 m/s.
  speed = speed < allowed ? std::min(allowed, speed + acceleration * dt) : allowed;
  // Capped by the room, so a long frame cannot carry it past the stopping point.
  float step = std::min(speed * dt, room);
  // Carries what is left of the step into the next leg: with 0.3 m left and a step of 0.5 m, it
  // ends 0.2 m into the next one. After the last leg comes the first again.
  while (step > 0.0f) {
    const TrafficLeg& l = (*path)[static_cast<size_t>(leg)];
    const float left = l.length - along;
    if (step < left) {
      along += step;
      break;
    }
    step -= left;
    along = 0.0f;
    leg = (leg + 1) % static_cast<int>(path->size());
  }
  Pose();
}

RK_REGISTER(MapTrafficCar) {
  r.field("cruiseSpeed", &MapTrafficCar::cruiseSpeed);
  r.field("acceleration", &MapTrafficCar::acceleration);
  r.field("braking", &MapTrafficCar::braking);
  r.field("lookAhead", &MapTrafficCar::lookAhead);
  r.field("gap", &MapTrafficCar::gap);
  r.field("leg", &MapTrafficCar::leg);
  r.field("along", &MapTrafficCar::along);
  r.field("speed", &MapTrafficCar::speed);
  r.field("heldBySignal", &MapTrafficCar::heldBySignal);
  r.field("heldByTraffic", &MapTrafficCar::heldByTraffic);
  r.op("PlaceAt", &MapTrafficCar::PlaceAt);
}

}  // namespace rk
