// Scene 3's carrier kinds of the traffic pool: the gas truck that holds ahead and throws gas cylinders,
// the helicopter that holds ahead and drops the letter the player needs, and the four special trucks the
// rickshaw rides, jumps from, or turns into a tank or a UFO with. Each is a pooled template (one per
// entry of the data's kind list whose look names a carrier), built from the vehicle parts of the traffic.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/tags.h"
#include "platform/physics/box_collider.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_phases.h"
#include "scenes/endless_scene_shapes.h"
#include "world/cylinder_pool.h"
#include "world/destroygastruck.h"
#include "world/move_object.h"

namespace rk {
namespace {

using glm::vec3;
using glm::vec4;

constexpr vec4 kCylinderGrey{0.55f, 0.6f, 0.65f, 1.0f};
constexpr vec4 kArrowYellow{1.0f, 0.85f, 0.1f, 1.0f};
constexpr vec4 kDark{0.15f, 0.15f, 0.16f, 1.0f};
constexpr vec4 kLetterColours[CylinderPool::kLetters]{
    {0.95f, 0.3f, 0.6f, 1.0f}, {0.3f, 0.6f, 0.95f, 1.0f}, {0.6f, 0.3f, 0.95f, 1.0f}};

// Lorry size of the special trucks and the gas truck: length, height, width (units).
constexpr vec3 kTruckSize{8.0f, 3.0f, 2.4f};
// The shared throwing pools' object names.
constexpr char kCarrierCylinders[] = "CarrierCylinders";
constexpr char kCarrierLetters[] = "CarrierLetters";

// The arrow over a special truck: it points down at the truck and bobs, so the player sees which truck
// carries a phase.
GameObject* PointingArrow(GameObject& root) {
  GameObject* arrow = root.engine().CreateObject("pointing arrow", &root.transform());
  arrow->transform().setLocalPosition({0.0f, 5.0f, 0.0f});
  shapes::Part(arrow, "shaft", MeshShape::Box, {0, 0.6f, 0}, {0.35f, 1.0f, 0.35f}, kArrowYellow);
  shapes::Part(arrow, "head", MeshShape::Box, {0, -0.1f, 0}, {0.8f, 0.5f, 0.8f}, kArrowYellow)
      ->transform()
      .setLocalEulerAngles({45.0f, 0.0f, 0.0f});
  Tween* bob = arrow->AddComponent<Tween>();
  bob->kind = TweenKind::LocalMove;
  bob->endValue = {0.0f, 5.6f, 0.0f};
  bob->duration = 0.5f;
  bob->loops = -1;
  bob->loopType = LoopType::Yoyo;
  bob->ease = Ease::InOutQuad;
  return arrow;
}

// A vehicle of the lorry's size on the traffic layer, tagged "Traffic", that drives with the player.
MoveObject* TruckRoot(GameObject& root) {
  MoveObject* m = PooledTrafficRoot(root, tags::kTraffic, {0, kTruckSize.y * 0.5f, 0}, kTruckSize);
  m->car = true;
  m->vehicleLength = kTruckSize.x;
  return m;
}

// A flat bed at the back of a truck cab, its top at `top` units.
void FlatBed(GameObject* body, vec4 paint, float top) {
  shapes::Part(body, "cab", MeshShape::Box, {-kTruckSize.x * 0.5f + 1.0f, 1.4f, 0},
               {2.0f, 2.2f, kTruckSize.z}, paint);
  shapes::Part(body, "cab glass", MeshShape::Box, {-kTruckSize.x * 0.5f - 0.01f, 1.9f, 0},
               {0.05f, 0.8f, kTruckSize.z * 0.9f}, {0.35f, 0.45f, 0.55f, 1});
  shapes::Part(body, "bed", MeshShape::Box, {1.0f, top - 0.2f, 0}, {kTruckSize.x - 2.0f, 0.4f, kTruckSize.z},
               {0.4f, 0.3f, 0.2f, 1});
  for (const float x : {-kTruckSize.x * 0.32f, kTruckSize.x * 0.32f})
    for (const float z : {-kTruckSize.z * 0.5f, kTruckSize.z * 0.5f})
      shapes::Part(body, "wheel", MeshShape::Cylinder, {x, 0.5f, z}, {1.0f, 0.12f, 1.0f}, kDark)
          ->transform()
          .setLocalEulerAngles({90.0f, 0.0f, 0.0f});
}

// The animation states of a gas truck or helicopter; the destroy states end with the event that knocks
// the vehicle away (Destroygastruck).
Animator* CarrierAnimator(GameObject& root) {
  Animator* a = root.AddComponent<Animator>();
  a->AddState("default", 1.0f, true);
  a->AddState("gastruck", 0.6f)
      .Track("Body", AnimationTrack::Property::Rotation,
             {{0.0f, vec3(0.0f)}, {0.15f, vec3(6.0f, 0, 0)}, {0.3f, vec3(-4.0f, 0, 0)}, {0.6f, vec3(0.0f)}});
  a->AddState("destroytruck", 0.8f).Event(0.8f, "finish");
  a->AddState("destroytruckleft", 0.8f).Event(0.8f, "finish");
  a->AddState("Helileftturn", 0.5f).Then("default");
  a->AddState("heliright", 0.5f).Then("default");
  a->AddState("helidestroy", 0.6f).Event(0.6f, "finishHeli");
  root.AddComponent<Destroygastruck>();
  return a;
}

// The throwing point of a carrier, `at` in its own space, throwing from the scene's shared pool named
// `pool` (made with the transformations' parts, BuildCarrierThrows).
void Thrower(GameObject& root, MoveObject& m, vec3 at, const char* pool) {
  GameObject* o = root.engine().CreateObject("throwing point", &root.transform());
  o->transform().setLocalPosition(at);
  ThrowingPoint* point = o->AddComponent<ThrowingPoint>();
  point->poolName = pool;
  m.cylinderpool = point;
}

void GasTruck(GameObject& root, vec4 paint) {
  MoveObject* m = TruckRoot(root);
  m->gastruck = true;
  m->switchLine = true;
  GameObject* body = m->Body.get();
  TrafficVehicleBody(body, "lorry", paint);
  // Four cylinders stand on its load; one goes each throw.
  for (int i = 0; i < MoveObject::kGasTruckThrows; ++i) {
    MeshRenderer* cyl =
        shapes::Part(body, "cylinder on load", MeshShape::Cylinder,
                     {0.2f + 1.2f * static_cast<float>(i), 3.6f, 0.0f}, {0.7f, 0.6f, 0.7f}, kCylinderGrey);
    m->cylinders.emplace_back(&cyl->gameObject());
  }
  m->gastankanimater = CarrierAnimator(root);
  Thrower(root, *m, {kTruckSize.x * 0.5f + 1.0f, 0.0f, 0.0f}, kCarrierCylinders);
  for (const bool right : {false, true})
    root.engine().CreateObject(right ? "light right" : "light left", &root.transform())->SetActive(false);
}

void Helicopter(GameObject& root, vec4 paint) {
  // Flying above the traffic: its collider is up with it, out of the traffic's rays.
  MoveObject* m = PooledTrafficRoot(root, tags::kTraffic, {0.0f, 5.0f, 0.0f}, {5.0f, 2.0f, 2.0f});
  m->car = true;
  m->Heli = true;
  m->Heliautolinechange = true;
  m->switchLine = true;
  m->vehicleLength = 5.0f;
  GameObject* body = m->Body.get();
  shapes::Part(body, "cabin", MeshShape::Sphere, {0, 5.0f, 0}, {3.0f, 2.0f, 2.0f}, paint);
  shapes::Part(body, "tail", MeshShape::Box, {2.6f, 5.2f, 0}, {3.0f, 0.4f, 0.4f}, paint);
  shapes::Part(body, "rotor", MeshShape::Box, {0, 6.2f, 0}, {6.0f, 0.08f, 0.4f}, kDark);
  shapes::Part(body, "skids", MeshShape::Box, {0, 3.9f, 0}, {3.0f, 0.1f, 1.6f}, kDark);
  // The letters it can carry, hanging under it; only the one the stored "letter" numbers shows.
  // (Each a hair apart from the others, so no two faces lie in one plane.)
  for (int l = 0; l < CylinderPool::kLetters; ++l) {
    const float h = 0.02f * static_cast<float>(l);
    MeshRenderer* mark = shapes::Part(body, "carried letter", MeshShape::Box, {2.0f * h, 3.0f + 1.5f * h, 0},
                                      {1.0f + h, 1.2f + h, 0.25f + h}, kLetterColours[l]);
    m->cylinders.emplace_back(&mark->gameObject());
  }
  m->gastankanimater = CarrierAnimator(root);
  Thrower(root, *m, {0.0f, 0.0f, 0.0f}, kCarrierLetters);
  for (const bool right : {false, true})
    root.engine().CreateObject(right ? "light right" : "light left", &root.transform())->SetActive(false);
}

// A special truck: a flat bed with what the phase promises on it, and the arrow above.
void SpecialTruck(GameObject& root, const std::string& look, vec4 paint) {
  MoveObject* m = TruckRoot(root);
  GameObject* body = m->Body.get();
  m->pointingarrow = PointingArrow(root);
  if (look == "ride truck") {
    m->Trucktoclimbed = true;
    FlatBed(body, paint, 1.2f);
  } else if (look == "ramp truck") {
    m->Trucktojump = true;
    FlatBed(body, paint, 1.2f);
    // The ramp rises from the back of the bed towards the cab.
    shapes::Part(body, "ramp", MeshShape::Box, {1.2f, 1.9f, 0}, {5.0f, 0.2f, kTruckSize.z - 0.2f},
                 {0.8f, 0.8f, 0.2f, 1})
        ->transform()
        .setLocalEulerAngles({0.0f, 0.0f, -14.0f});
  } else if (look == "tank truck") {
    m->TruckTank = true;
    FlatBed(body, paint, 1.2f);
    GameObject* load = root.engine().CreateObject("tank on load", &body->transform());
    shapes::Part(load, "hull", MeshShape::Box, {1.2f, 1.6f, 0}, {3.0f, 0.8f, 1.8f}, {0.25f, 0.38f, 0.2f, 1});
    shapes::Part(load, "turret", MeshShape::Box, {1.4f, 2.2f, 0}, {1.2f, 0.5f, 1.0f},
                 {0.22f, 0.33f, 0.18f, 1});
    shapes::Part(load, "barrel", MeshShape::Box, {0.2f, 2.2f, 0}, {1.6f, 0.15f, 0.15f},
                 {0.22f, 0.33f, 0.18f, 1});
    m->EnergyObj = load;
  } else {
    m->TruckUfo = true;
    FlatBed(body, paint, 1.2f);
    GameObject* load = root.engine().CreateObject("ufo on load", &body->transform());
    shapes::Part(load, "saucer", MeshShape::Cylinder, {1.2f, 1.7f, 0}, {2.6f, 0.15f, 2.2f},
                 {0.7f, 0.72f, 0.8f, 1});
    shapes::Part(load, "dome", MeshShape::Sphere, {1.2f, 2.0f, 0}, {1.1f, 0.7f, 1.1f}, {0.5f, 0.9f, 1.0f, 1});
    m->EnergyObj = load;
  }
}

}  // namespace

const std::vector<std::string>& CarrierLooks() {
  static const std::vector<std::string> looks{"gas truck",  "helicopter", "ride truck",
                                              "ramp truck", "tank truck", "ufo truck"};
  return looks;
}

bool IsCarrierLook(const std::string& look) {
  for (const std::string& l : CarrierLooks())
    if (l == look) return true;
  return false;
}

void BuildCarrierThrows(Engine& e, const EndlessSceneData& d) {
  const EndlessCollectablesData& c = d.collectables;
  CylinderPool* cylinders = e.CreateObject(kCarrierCylinders)->AddComponent<CylinderPool>();
  cylinders->cylindertemplate = GasCylinderTemplate();
  cylinders->cylinderCopies = c.cylinderCopies;
  cylinders->letterCopies = 0;
  CylinderPool* letters = e.CreateObject(kCarrierLetters)->AddComponent<CylinderPool>();
  for (int l = 0; l < CylinderPool::kLetters; ++l)
    letters->Lettertemplate.push_back(ThrownLetterTemplate(l, c));
  letters->cylinderCopies = 0;
  letters->letterCopies = c.letterCopies;
}

ObjectTemplate CarrierKindTemplate(const TrafficKindData& kind) {
  const vec4 paint{kind.paint[0], kind.paint[1], kind.paint[2], 1.0f};
  return ObjectTemplate{kind.name, [look = kind.look, paint](GameObject& root) {
                          if (look == "gas truck")
                            GasTruck(root, paint);
                          else if (look == "helicopter")
                            Helicopter(root, paint);
                          else
                            SpecialTruck(root, look, paint);
                        }};
}

}  // namespace rk
