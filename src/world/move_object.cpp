#include "world/move_object.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/store/progress_store.h"
#include "world/car_spawner.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {

namespace {

GameObject* DirectChild(const Transform& t, std::string_view name) {
  for (Transform* c : t.children())
    if (c->gameObject().name == name) return &c->gameObject();
  return nullptr;
}

}  // namespace

// ----- Lifecycle -----

void MoveObject::Awake() {
  ProgressStore& store = ProgressPrefs::Get();
  if (!store.HasKey("letter")) store.SetInt("letter", 0);
  colider = GetComponent<Collider>();
  if (gastruck) gastruckautolinechange = true;
  if (GameObject* body = Body.get()) body_rest_ = body->transform().localPosition();
  template_car_ = car;
  template_truck_ = Truck;
}

void MoveObject::RestoreTemplateFlags() {
  car = template_car_;
  Truck = template_truck_;
}

void MoveObject::OnEnable() {
  no = 0;
  started_this_activation_ = false;
  if (gastruck) {
    if (Animator* a = gastankanimater.get()) a->setEnabled(true);
    for (const Ref<GameObject>& c : cylinders) SetActive(c, true);
  }
  if (Heli) {
    if (Animator* a = gastankanimater.get()) a->setEnabled(true);
    drop = false;
    ShowLetter(true);
  }
  SetActive(EnergyObj, true);
}

void MoveObject::Start() {
  // A copy handed out by the pool has had its start step already in this activation.
  if (!started_this_activation_) StartStep();
}

void MoveObject::OnDisable() {
  // Deactivation stops every timed sequence of the object, the armed timers included; a component that is
  // only switched off (the player's truck ride) keeps them for when it is switched on again.
  if (!gameObject().activeInHierarchy()) {
    // A push cut short loses the timers that would end it: it does not carry over into the next activation.
    if (push_timers_) Iscollide = false;
    push_timers_ = false;
    truck_timer_ = false;
    switchLineSequence = {};
    flight_ = {};
  }
}

void MoveObject::StartStep() {
  started_this_activation_ = true;
  randomSpeed = Random::Range(2.5f, 3.0f);
  nextPos = 0.0f;
  movespeed = 0.0f;
  if (car && switchLine) {
    lightLeft = DirectChild(transform(), "light left");
    lightRight = DirectChild(transform(), "light right");
    SetActive(lightLeft, false);
    SetActive(lightRight, false);
    carSpawner = CarSpawner::instance ? CarSpawner::instance : engine().FindObjectOfType<CarSpawner>();
  }
  if (Random::Range(0, 3) == 0 && car && switchLine) OtherLine();
}

// ----- Each frame -----

void MoveObject::Update() {
  const float dt = Time::deltaTime;
  const float run = ScrollTexture::scrollSpeed;
  if (car)
    MoveVehicle(dt, run);
  else if (Truck)
    MoveReleasedTruck(dt, run);
  else
    transform().Translate({kRoadFactor * run * dt, 0.0f, 0.0f}, /*world_space=*/true);
  if (!gameObject().activeInHierarchy()) return;

  if (transform().position().x > kRemoveX) {
    if (IsAdtoStorage || !Road) Adtostorage();
    if (!gameObject().activeInHierarchy()) return;
  }
  StepLaneChange(dt);
  RunTimers();
}

void MoveObject::MoveVehicle(float dt, float run) {
  Transform& t = transform();
  // A push passes on to the vehicle in front; anything close ahead makes this one fall back faster. Only
  // a push needs to know what is ahead; otherwise the cheaper any-hit ray answers whether something is.
  if (Iscollide) {
    GameObject* ahead = nullptr;
    if (LookAhead(kLookAhead, ahead)) {
      if (MoveObject* m = ahead->GetComponent<MoveObject>()) m->Iscollide = true;
      randomSpeed += dt;
    }
  } else if (AnythingAhead(kLookAhead)) {
    randomSpeed += dt;
  }
  if (!sameDirection) {
    t.Translate({-kOncomingFactor * randomSpeed * run * dt, 0.0f, 0.0f});
    return;
  }
  if (gastruck) {
    if (t.position().x < kGasTruckHoldX) {
      t.Translate({randomSpeed * run * dt, 0.0f, 0.0f});
    } else if (gastruckautolinechange) {
      if (no == 0) Tyreblast();
      gastrucklinechange();
    }
  } else if (Heli) {
    if (t.position().x < kHeliHoldX)
      t.Translate({kHeliApproach * dt, 0.0f, 0.0f});
    else if (Heliautolinechange && !drop)
      Helilinechange();
  } else if (Iscollide) {
    t.Translate({-kPushedFactor * randomSpeed * dt, 0.0f, 0.0f});
    Iscollidefalse();
  } else {
    t.Translate({randomSpeed * run * dt, 0.0f, 0.0f});
  }
}

void MoveObject::MoveReleasedTruck(float dt, float run) {
  GameObject* ahead = nullptr;
  if (LookAhead(kTruckLookAhead, ahead))
    if (MoveObject* m = ahead->GetComponent<MoveObject>()) m->Move();
  transform().Translate({-randomSpeed * run * dt, 0.0f, 0.0f});
  DestroyTruck();
}

bool MoveObject::LookAhead(float length, GameObject*& hit) const {
  const Transform& t = transform();
  RaycastHit h;
  const glm::vec3 origin = t.position() + glm::vec3(0.0f, kRayLift, 0.0f);
  if (!Physics::Raycast(origin, -t.right(), length, layerMask, h) || !h.gameObject) return false;
  hit = h.gameObject;
  return true;
}

bool MoveObject::AnythingAhead(float length) {
  const Transform& t = transform();
  return RaycastAny(t.position() + glm::vec3(0.0f, kRayLift, 0.0f), -t.right(), length, layerMask,
                    &ahead_hint_);
}

void MoveObject::StepLaneChange(float dt) {
  if (movespeed == 0.0f) return;
  Transform& t = transform();
  t.Translate({0.0f, 0.0f, movespeed * dt});
  glm::vec3 p = t.position();
  if ((p.z >= nextPos && movespeed > 0.0f) || (p.z <= nextPos && movespeed < 0.0f)) {
    // Arrived in the first frame at or past the target; the step's overshoot is taken back so the
    // vehicle ends on the lane whatever the frame time.
    p.z = nextPos;
    t.setPosition(p);
    StopBlinker();
    movespeed = 0.0f;
  }
}

void MoveObject::RunTimers() {
  const double now = Time::timeAsDouble;
  if (push_timers_ && now >= push_first_) {
    // The first timer has expired; the later ones expire about once a frame until the last.
    Iscollide = false;
    if (now >= push_last_) push_timers_ = false;
  }
  if (truck_timer_ && now >= truck_due_) {
    truck_timer_ = false;
    // The released truck leaves the road as the copy its kind makes, so the pool can hand it out again.
    Truck = false;
    car = template_car_;
    if (ObjectPool* pool = objectPool.get(); pool && IsAdtoStorage) transform().SetParent(&pool->transform());
    Adtostorage();
    if (!IsAdtoStorage && Road) gameObject().SetActive(false);
  }
}

void MoveObject::Iscollidefalse() {
  const double due = Time::timeAsDouble + kPushSeconds;
  if (!push_timers_) {
    push_timers_ = true;
    push_first_ = due;
  }
  push_last_ = due;
}

void MoveObject::DestroyTruck() {
  // Later timers expire after the first, which deactivates the truck and with it every timer.
  if (truck_timer_) return;
  truck_timer_ = true;
  truck_due_ = Time::timeAsDouble + kReleasedTruckSeconds;
}

void MoveObject::Revertcollision() { Iscollide = false; }

// ----- Registry -----

RK_REGISTER(MoveObject) {
  // Switched off by the player while it rides the truck, on again at the release.
  r.property("enabled", [](const MoveObject& m) { return m.enabled(); });
  r.field("car", &MoveObject::car);
  r.field("Collectable", &MoveObject::Collectable);
  r.field("pointingarrow", &MoveObject::pointingarrow);
  r.field("Body", &MoveObject::Body);
  r.field("EnergyObj", &MoveObject::EnergyObj);
  r.field("Blast", &MoveObject::Blast);
  r.field("vehicleLength", &MoveObject::vehicleLength);
  r.field("Truck", &MoveObject::Truck);
  r.field("switchLine", &MoveObject::switchLine);
  r.field("Road", &MoveObject::Road);
  r.field("IsAdtoStorage", &MoveObject::IsAdtoStorage);
  r.field("gastruck", &MoveObject::gastruck);
  r.field("Heli", &MoveObject::Heli);
  r.field("Heliautolinechange", &MoveObject::Heliautolinechange);
  r.field("drop", &MoveObject::drop);
  r.field("sameDirection", &MoveObject::sameDirection);
  r.field("poolID", &MoveObject::poolID);
  r.field("objectPool", &MoveObject::objectPool);
  r.field("nearMiss", &MoveObject::nearMiss);
  r.field("collision", &MoveObject::collision);
  r.field("randomSpeed", &MoveObject::randomSpeed);
  r.field("nextPos", &MoveObject::nextPos);
  r.field("lightLeft", &MoveObject::lightLeft);
  r.field("lightRight", &MoveObject::lightRight);
  r.field("carSpawner", &MoveObject::carSpawner);
  r.field("movespeed", &MoveObject::movespeed);
  r.field("Iscollide", &MoveObject::Iscollide);
  r.field("Trucktoclimbed", &MoveObject::Trucktoclimbed);
  r.field("Trucktojump", &MoveObject::Trucktojump);
  r.field("TruckTank", &MoveObject::TruckTank);
  r.field("TruckUfo", &MoveObject::TruckUfo);
  r.field("gastruckautolinechange", &MoveObject::gastruckautolinechange);
  r.field("colider", &MoveObject::colider);
  r.field("layerMask", &MoveObject::layerMask);
  r.field("gastankanimater", &MoveObject::gastankanimater);
  r.field("cylinders", &MoveObject::cylinders);
  r.field("cylinderpool", &MoveObject::cylinderpool);
  r.field("no", &MoveObject::no);
  r.field("target", &MoveObject::target);
  r.property("flying", [](const MoveObject& m) { return m.flying(); });
  r.op("Move", &MoveObject::Move);
  r.op("Adtostorage", &MoveObject::Adtostorage);
  r.op("AfterColision", &MoveObject::AfterColision);
  r.op("canSwitchLine", &MoveObject::canSwitchLine);
  r.op("OtherLine", &MoveObject::OtherLine);
  r.op("SwitchLine", &MoveObject::SwitchLine);
  r.op("gastrucklinechange", &MoveObject::gastrucklinechange);
  r.op("Helilinechange", &MoveObject::Helilinechange);
  r.op("DropLetter", &MoveObject::DropLetter);
  r.op("DestroyTruck", &MoveObject::DestroyTruck);
  r.op("Iscollidefalse", &MoveObject::Iscollidefalse);
  r.op("Tyreblast", &MoveObject::Tyreblast);
  r.op("Revertcollision", &MoveObject::Revertcollision);
  r.op("StartStep", &MoveObject::StartStep);
  r.op("MoveToPos", &MoveObject::MoveToPosNamed);
}

}  // namespace rk
