/*
 * Adds moving and decorative parts to objects whose basic shapes are already built.
 * DressPlayerRickshaw works directly on the player's body and its tank, UFO and jet shapes,
 * finding the wheels by child name. DressTrafficWheels instead wraps the build functions of the
 * pool's templates, so it has to run before the copies that should get turning wheels are built.
 * Both hang wheels on pivots, which separates a wheel's own orientation from its rolling and
 * steering. Two small helpers set pickup tokens spinning and mark the lanes.
 */
#include "scenes/endless_scene_dress.h"

#include <string>

#include "endless/car_controls.h"
#include "endless/tank_fire.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/tags.h"
#include "platform/core/transform.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "presentation/scene_fx.h"
#include "presentation/spinners.h"
#include "presentation/tank_gun.h"
#include "presentation/texture_scrollers.h"
#include "presentation/wheels.h"
#include "scenes/endless_scene_data.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_shapes.h"
#include "world/object_pool.h"

namespace rk {
namespace {

// Puts a wheel part on a pivot at its place, so the pivot's z is the axle and its yaw the steering, and
// returns the pivot.
GameObject* Pivot(GameObject* wheel) {
  Transform& w = wheel->transform();
  // Created beside the wheel, under the same parent, so the wheel's local position can be copied
  // to it unchanged. The wheel's rotation is not copied, which keeps the pivot's axes free of it.
  GameObject* pivot = wheel->engine().CreateObject(wheel->name + " pivot", w.parent());
  pivot->transform().setLocalPosition(w.localPosition());
  w.SetParent(&pivot->transform());
  // The pivot now carries the offset; without this reset the wheel could sit away from its axle.
  w.setLocalPosition(glm::vec3(0.0f));
  return pivot;
}

// Gives null for a null parent as well as for an unknown name, so callers need a single test.
GameObject* Child(const GameObject* parent, const char* name) {
  Transform* t = parent ? parent->transform().Find(name) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

void AddWheels(GameObject* body, const EndlessLookData& look) {
  if (GameObject* front = Child(body, "front wheel")) {
    GameObject* pivot = Pivot(front);
    Wheel* w = pivot->AddComponent<Wheel>();
    w->frontWheel = true;
    w->rotationSpeed = look.wheelSpin;
    w->steerRotationSpeed = look.steerRate;
    w->maxSteerRotation = look.maxSteer;
    // The mudguard over it turns with the steering.
    const glm::vec3 over = pivot->transform().localPosition() + glm::vec3(0.0f, 0.33f, 0.0f);
    // The guard hangs on the body, not on the pivot, or it would roll along with the wheel. Its
    // place is the pivot's, raised by 0.33.
    GameObject& guard = shapes::Part(body, "front mudguard", MeshShape::Box, over, {0.62f, 0.06f, 0.2f},
                                     {0.1f, 0.42f, 0.2f, 1})
                            ->gameObject();
    // The wheel is handed over as the tyre because the guard doesn't inherit its turning. The
    // jet's rotor uses the same component in its isAutoRotate mode.
    rotation* r = guard.AddComponent<rotation>();
    r->tyre = front;
    r->isMudGuard = true;
  }
  // Rear wheels get the rolling speed and no steering values. A body that lacks one of them is
  // simply left without it.
  for (const char* name : {"rear wheel left", "rear wheel right"})
    if (GameObject* rear = Child(body, name))
      Pivot(rear)->AddComponent<Wheel>()->rotationSpeed = look.wheelSpin;
}

Tween* Recoil(GameObject* o, glm::vec3 punch, float seconds) {
  Tween* t = o->AddComponent<Tween>();
  t->id = "fire";
  t->kind = TweenKind::PunchPosition;
  t->endValue = punch;
  t->duration = seconds;
  // The tween is only prepared here and stays idle until something plays it; the id "fire" tells
  // it apart from other tweens.
  t->autoplay = false;
  return t;
}

// A tank shell: it flies ahead along its own -x and knocks away the traffic it meets (a solid contact, so it
// carries a body that nothing pushes, as the road's magnet carrier does).
ObjectTemplate Shell() {
  return {"bullet", [](GameObject& root) {
            root.tag = tags::kBullet;
            shapes::Part(&root, "shell", MeshShape::Sphere, glm::vec3(0.0f), {0.3f, 0.3f, 0.3f},
                         {1.0f, 0.85f, 0.3f, 1.0f});
            // Larger than the 0.3 sphere that is drawn, so a shell meets traffic slightly before
            // it appears to touch.
            root.AddComponent<BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
            Rigidbody* body = root.AddComponent<Rigidbody>();
            body->useGravity = false;
            body->constraints = RigidbodyConstraints::FreezeAll;
            root.AddComponent<bulletdestroy>();
          }};
}

// The tank: treads that scroll with the run speed, a turret with a barrel, and the automatic gun, which
// starts shooting each time the tank shape is shown, with the scene's shells.
void DressTank(GameObject* tank) {
  // Sits on an object of its own without a parent, so it is not part of the tank shape that gets
  // shown and hidden.
  tank->engine().CreateObject("TankFire")->AddComponent<TankFire>()->bullet = Shell();
  const glm::vec4 tread{0.12f, 0.12f, 0.1f, 1.0f}, olive{0.22f, 0.33f, 0.18f, 1.0f};
  for (const float z : {-0.95f, 0.95f}) {
    MeshRenderer* t =
        shapes::Part(tank, "tread", MeshShape::Box, {0.0f, -0.1f, z}, {3.2f, 0.6f, 0.4f}, tread);
    // The scrolling needs a pattern to be visible; on a plain colour the treads would seem to
    // stand still.
    t->pattern = MeshPattern::Checker;
    t->patternColor = {0.3f, 0.3f, 0.28f, 1.0f};
    t->textureScale = {4.0f, 1.0f};
    t->gameObject().AddComponent<Offsetmove>()->rend = t;
  }
  GameObject& turret =
      shapes::Part(tank, "turret", MeshShape::Box, {0.3f, 0.95f, 0.0f}, {1.4f, 0.5f, 1.2f}, olive)
          ->gameObject();
  shapes::Part(&turret, "barrel", MeshShape::Box, {-1.3f, 0.05f, 0.0f}, {1.8f, 0.18f, 0.18f}, olive);
  // A child of the turret, so it follows the turret through the recoil.
  GameObject* muzzle = tank->engine().CreateObject("muzzle", &turret.transform());
  // The barrel is centred at -1.3 and 1.8 long, so it ends at -1.3 - 0.9 = -2.2; the muzzle lies
  // 0.1 beyond that.
  muzzle->transform().setLocalPosition({-2.3f, 0.05f, 0.0f});
  // Shells leave towards -x, so the kick goes towards +x.
  Recoil(&turret, {0.25f, 0.0f, 0.0f}, 0.15f);
  Fire* gun = tank->AddComponent<Fire>();
  gun->Tank = tank;
  gun->Tankbody = &turret;
  gun->bulletpos = muzzle;
  // The method is bound by its name as text, so renaming Shoot means changing this string too.
  tank->AddComponent<CallOnEnable>()->onEnable.AddCall(gun, "Shoot");
}

void DressUfo(GameObject* ufo) {
  MeshRenderer* ring = shapes::Part(ufo, "light ring", MeshShape::Cylinder, {0.0f, 0.0f, 0.0f},
                                    {2.8f, 0.08f, 2.8f}, {0.95f, 0.9f, 0.3f, 1.0f});
  // As with the treads, the checker is what makes the moving texture show.
  ring->pattern = MeshPattern::Checker;
  ring->patternColor = {0.3f, 0.9f, 1.0f, 1.0f};
  ring->gameObject().AddComponent<MoveTexture>()->rend = ring;
}

void DressJet(GameObject* jet) {
  // A thin upright bar at the front end, since forward is -x; it is long in y and narrow in z, so
  // its turning can be seen.
  GameObject& rotor = shapes::Part(jet, "rotor", MeshShape::Box, {-1.7f, 0.2f, 0.0f}, {0.08f, 1.6f, 0.2f},
                                   {0.2f, 0.2f, 0.22f, 1.0f})
                          ->gameObject();
  rotor.AddComponent<rotation>()->isAutoRotate = true;
}

}  // namespace

// Each shape is optional: a null tank, UFO or jet is skipped, and a null body gets no wheels
// because Child returns null for it.
void DressPlayerRickshaw(CarControls& car, const EndlessLookData& look) {
  AddWheels(car.Rikshawbody.get(), look);
  if (GameObject* tank = car.Tank.get()) DressTank(tank);
  if (GameObject* ufo = car.UFO.get()) DressUfo(ufo);
  if (GameObject* jet = car.Jet.get()) DressJet(jet);
}

void DressTrafficWheels(ObjectPool& pool, const EndlessLookData& look) {
  const float spin = look.trafficWheelSpin;
  for (poolObject& kind : pool.cars) {
    if (!kind.template_) continue;
    // The former build function is moved into the new one and runs first, since the wheels must
    // exist before they can be found. The spin is captured by value because the function runs
    // later, when the look reference may be gone. A second call would wrap the templates again and
    // give each wheel another pivot.
    kind.template_.build = [inner = std::move(kind.template_.build), spin](GameObject& root) {
      inner(root);
      std::vector<Transform*> wheels;
      // A lambda can't name itself, so it receives itself as the first argument in order to
      // recurse through all levels of children.
      const auto gather = [&wheels](auto& self, Transform& t) -> void {
        for (Transform* c : t.children()) {
          if (c->gameObject().name == "wheel") wheels.push_back(c);
          self(self, *c);
        }
      };
      gather(gather, root.transform());
      // Done after the walk has finished, because Pivot changes the parents and with them the
      // child lists being walked.
      for (Transform* w : wheels)
        Pivot(&w->gameObject())->AddComponent<SimpleCarWheel>()->rotationSpeed = spin;
    };
  }
}

void SpinToken(GameObject* token, float degrees_per_second) {
  RotateObject* r = token->AddComponent<RotateObject>();
  // Divided by the component's own speed so that the product of the two is the requested rate;
  // that speed must not be zero.
  r->rotatevalue = {0.0f, degrees_per_second / r->speed, 0.0f};
}

// Every pointer in the list must be valid, as none is tested; an empty list does nothing.
void MarkLanes(const std::vector<GameObject*>& markers) {
  for (GameObject* m : markers) {
    Gizmoz* g = m->AddComponent<Gizmoz>();
    g->color = {1.0f, 0.9f, 0.1f};
    g->radius = 0.5f;
  }
}

}  // namespace rk
