/*
 * A set of flags carries the push from frame to frame. `Update` casts the ray, a hit on a
 * MoveObject raises the flags, and `Push` picks a marker from them and from the vehicle's z.
 * `Glide` makes one step and reports arrival, upon which `Push` clears `Iscollision` and the
 * movement ends.
 */
#include "race/ai_controler.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "world/car_spawner.h"
#include "world/move_object.h"

namespace rk {

void AIControler::Awake() {
  israycast = true;
  Ismove = false;
  carSpawner = CarSpawner::instance;
}

void AIControler::Start() {
  // Second try, for a spawner that had not yet set its instance when `Awake` ran.
  if (!carSpawner) carSpawner = CarSpawner::instance;
  if (CarSpawner* s = carSpawner.get()) candidates = s->candidates;
}

void AIControler::Update() {
  if (!IsVibrate) FindClosest();
  const Transform& t = transform();
  if (israycast) {
    RaycastHit hit;
    if (!Physics::Raycast(t.position() + glm::vec3(0.0f, 0.5f, 0.0f), -t.right(),
                          static_cast<float>(Raylength), LayerToAnimate, hit) ||
        !hit.gameObject)
      return;
    MoveObject* mo = hit.gameObject->GetComponent<MoveObject>();
    // A boost blocks new hits, but a push already under way still continues below.
    if (mo && !isboost) {
      mo->Iscollide = true;
      Iscollision = true;
      IsVibrate = true;
      Ismove = true;
      const float z = t.position().z;
      if (z > -kCentreBand && z < kCentreBand) Ismovecent = true;
    }
  }
  if (Iscollision) Push();
}

// On equal distances the earlier marker wins. With no live marker `minDistance` becomes infinite
// and `closest` keeps its old value.
void AIControler::FindClosest() {
  const float z = transform().position().z;
  float best = std::numeric_limits<float>::infinity();
  for (const Ref<GameObject>& m : candidates) {
    const GameObject* marker = m.get();
    if (!marker) continue;
    const float d = std::fabs(marker->transform().position().z - z);
    if (d < best) {
      best = d;
      closest = m;
    }
  }
  minDistance = best;
}

bool AIControler::Glide(int k, float& d) {
  d = std::numeric_limits<float>::infinity();
  const GameObject* marker = k >= 0 && static_cast<size_t>(k) < candidates.size()
                                 ? candidates[static_cast<size_t>(k)].get()
                                 : nullptr;
  if (!marker) return false;
  Transform& t = transform();
  glm::vec3 p = t.position();
  const float mz = marker->transform().position().z;
  d = std::fabs(mz - p.z);
  // Towards the marker, whatever side of it the vehicle is on: a push that waited (its ray met nothing)
  // may resume after a lane change has carried the vehicle past the marker, and the table's fixed sign
  // would then push it away, off the road. A long frame closes at most 90 % of the way, so the push never
  // passes its marker either.
  const float step = std::copysign(std::min(kPushRate * Time::deltaTime, 0.9f) * d, mz - p.z);
  p.z += step;
  t.setPosition(p);
  if (Animator* a = Vibrater.get()) a->Play("vibration");
  return d < kArrived;
}

void AIControler::Push() {
  const float z = transform().position().z;
  float d = 0.0f;
  if (z > 0.0f && z < kOuterBand && !Ismovecent) {
    // Clearing `Ismove` locks the choice. A vehicle hit at z = 4 heads for marker 3 and keeps to
    // it once z falls below 3.2, where a set `Ismove` would send it to the centre.
    if (z > kInnerBand || !Ismove) {
      Ismove = false;
      if (Glide(3, d)) {
        Iscollision = false;
        minDistance = d;
      }
    } else if (z < kInnerBand && Ismove && Glide(2, d)) {
      Iscollision = false;
      minDistance = d;
      Ismove = false;
    }
  } else if (z < 0.0f && z > -kOuterBand && !Ismovecent) {
    // Mirror of the branch above for negative z, with marker 1 as the outer choice.
    if (z < -kInnerBand || !Ismove) {
      Ismove = false;
      if (Glide(1, d)) {
        Iscollision = false;
        minDistance = d;
      }
    } else if (z > -kInnerBand && Ismove && Glide(2, d)) {
      Iscollision = false;
      minDistance = d;
      Ismove = false;
    }
  }
  // The flag stays set until arrival, because the vehicle soon leaves the centre band and the side
  // branches would otherwise take over with another marker.
  if (Ismovecent && Glide(3, d)) {
    Iscollision = false;
    minDistance = d;
    Ismovecent = false;
  }
}

RK_REGISTER(AIControler) {
  r.field("israycast", &AIControler::israycast);
  r.field("Raylength", &AIControler::Raylength);
  r.field("LayerToAnimate", &AIControler::LayerToAnimate);
  r.field("isboost", &AIControler::isboost);
  r.field("Iscollision", &AIControler::Iscollision);
  r.field("Ismovecent", &AIControler::Ismovecent);
  r.field("Ismove", &AIControler::Ismove);
  r.field("minDistance", &AIControler::minDistance);
  r.field("IsVibrate", &AIControler::IsVibrate);
  r.field("candidates", &AIControler::candidates);
  r.field("closest", &AIControler::closest);
  r.field("carSpawner", &AIControler::carSpawner);
  r.field("Vibrater", &AIControler::Vibrater);
}

}  // namespace rk
