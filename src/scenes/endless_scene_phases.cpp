// Scene 3's parts of the transformations: the body animations whose events run the phases, the truck-ride
// anchors, the tank shape's bullets, the enemy tank with its crosshair and its visits, and the HUD's
// boost meter and letter marks that pop when they change.
#include "scenes/endless_scene_phases.h"

#include "endless/car_controls.h"
#include "endless/endless_manager.h"
#include "endless/tank_controler.h"
#include "endless/tank_fire.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/anim/tweens.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/store/progress_store.h"
#include "platform/ui/text.h"
#include "presentation/followers.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "scenes/ui_builder.h"
#include "world/cylinder_pool.h"

namespace rk {
namespace {

using glm::vec3;
using glm::vec4;

constexpr vec4 kOlive{0.3f, 0.34f, 0.2f, 1.0f};

// The body's states as the phases play them, with the events that move each phase on (times in seconds
// of the state): the jump arcs over the traffic and lands; the tank and UFO take-offs show their shape
// mid-air and land; the jet's take-off ends airborne.
void PhaseAnimations(Animator& a, const vec3& rest) {
  if (AnimatorState* jump = a.FindState("Jump")) {
    jump->duration = 1.4f;
    jump->Track("car mesh", AnimationTrack::Property::Position,
                {{0.0f, rest}, {0.7f, rest + vec3(0, 4.5f, 0)}, {1.4f, rest}})
        .Event(1.4f, "Finishjump");
  }
  if (AnimatorState* tank = a.FindState("Tank")) {
    tank->duration = 1.2f;
    tank->Track("car mesh", AnimationTrack::Property::Position,
                {{0.0f, rest}, {0.5f, rest + vec3(0, 3.0f, 0)}, {1.2f, rest}})
        .Event(0.5f, "ActivateTank")
        .Event(1.2f, "FinishJumptotank");
  }
  if (AnimatorState* ufo = a.FindState("UFO")) {
    ufo->duration = 1.2f;
    ufo->Event(0.4f, "ActivateUfo").Event(1.2f, "FinishjumpTOufo").Event(1.2f, "UFOLOOP");
  }
  if (AnimatorState* jet = a.FindState("Jet")) {
    jet->duration = 1.5f;
    jet->Loop(false).Event(1.5f, "TakeOffComplete");
  }
}

// Where the ride puts the rickshaw (on the truck's bed) and the truck (under it), and the truck's parent
// while it is ridden, all on the rickshaw so the truck steers with it.
void RideAnchors(CarControls& car) {
  Engine& e = car.engine();
  Transform& root = car.transform();
  GameObject* parent = e.CreateObject("truck parent", &root);
  GameObject* truck_at = e.CreateObject("truck position", &root);
  truck_at->transform().setLocalPosition({-0.2f, 0.0f, 0.0f});
  GameObject* rickshaw_at = e.CreateObject("rikshaw position", &root);
  rickshaw_at->transform().setLocalPosition({1.0f, 1.85f, 0.0f});
  car.TruckParent = parent;
  car.Truckposition = truck_at;
  car.Rikshawposition = rickshaw_at;
}

ObjectTemplate BulletTemplate() {
  return ObjectTemplate{"tank bullet", [](GameObject& root) {
                          root.tag = tags::kBullet;
                          Rigidbody* body = root.AddComponent<Rigidbody>();
                          body->useGravity = false;
                          body->constraints = RigidbodyConstraints::FreezeAll;
                          root.AddComponent<BoxCollider>()->size = {1.2f, 0.4f, 0.4f};
                          root.AddComponent<bulletdestroy>();
                          shapes::Part(&root, "shell", MeshShape::Box, {0, 0, 0}, {0.6f, 0.15f, 0.15f},
                                       {1.0f, 0.8f, 0.3f, 1.0f});
                        }};
}

GameObject* Crosshair(Engine& e, Camera* camera) {
  GameObject* hud = e.Find("GameUI", /*include_inactive=*/true);
  GameObject* c = ui::Box(hud, "croshair", {0.0f, 0.0f}, {640, 360}, {90, 90},
                          Rgba::FromBytes(230, 40, 30, 220), "circle");
  ScreenMovePoint* follow = c->AddComponent<ScreenMovePoint>();
  follow->camera = camera;
  follow->screenObject = c;
  follow->followSpeed = 8.0f;
  Tween* aim = c->AddComponent<Tween>();
  aim->id = "aim";
  aim->kind = TweenKind::PunchScale;
  aim->endValue = {0.4f, 0.4f, 0.0f};
  aim->duration = 0.5f;
  aim->autoplay = false;
  AudioSource* beep = c->AddComponent<AudioSource>();
  beep->clip = AudioClip::Create("crosshair_beep", 0.5f);
  beep->loop = false;  // one warning beep at each pass while the rickshaw is the target
  beep->playOnAwake = false;
  beep->outputAudioMixerGroup = "SFX";
  c->SetActive(false);
  return c;
}

void EnemyTank(Engine& e, const EndlessPhasesData& p, Camera* camera) {
  GameObject* tank = e.CreateObject("EnemyTank");
  tank->transform().setPosition({p.enemyTankStartX, 0.0f, 0.0f});
  // Its trigger spans the three middle lanes: the traffic passing it there is what it shoots.
  BoxCollider* volume = tank->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->center = {0.0f, 1.0f, 0.0f};
  volume->size = {6.0f, 2.0f, 8.0f};
  shapes::Part(tank, "hull", MeshShape::Box, {0, 0.6f, 0}, {4.0f, 1.1f, 2.6f}, kOlive);
  for (const float z : {-1.35f, 1.35f})
    shapes::Part(tank, "tread", MeshShape::Box, {0, 0.35f, z}, {4.2f, 0.7f, 0.5f}, {0.1f, 0.1f, 0.1f, 1});
  GameObject* turret = e.CreateObject("turret", &tank->transform());
  turret->transform().setLocalPosition({0.0f, 1.45f, 0.0f});
  shapes::Part(turret, "dome", MeshShape::Box, {0, 0, 0}, {1.8f, 0.6f, 1.6f}, kOlive);
  // The barrel points along the turret's own +z, which LookAt turns towards the target; at first it
  // faces the rickshaw (+x).
  turret->transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  GameObject* barrel = e.CreateObject("barrel", &turret->transform());
  shapes::Part(barrel, "tube", MeshShape::Box, {0, 0.05f, 1.6f}, {0.22f, 0.22f, 2.2f}, kOlive);
  Tween* recoil = barrel->AddComponent<Tween>();
  recoil->id = "recoil";
  recoil->kind = TweenKind::PunchPosition;
  recoil->endValue = {0.0f, 0.0f, -0.4f};
  recoil->duration = 0.25f;
  recoil->autoplay = false;
  GameObject* muzzle = e.CreateObject("muzzle", &barrel->transform());
  muzzle->transform().setLocalPosition({0.0f, 0.05f, 2.8f});
  ParticleEffect* flash = muzzle->AddComponent<ParticleEffect>();
  flash->playOnAwake = false;
  flash->looping = false;
  flash->emissionRate = 0.0f;
  flash->burstCount = 20;
  flash->maxParticles = 20;
  flash->startColour = {1.0f, 0.7f, 0.2f, 1.0f};
  flash->startSpeed = 6.0f;
  flash->startLifetime = 0.3f;

  TankControler* c = tank->AddComponent<TankControler>();
  c->Speed = p.enemyTankSpeed;
  c->Stopdistance = p.enemyTankStopdistance;
  c->layerMask = layers::Mask(layers::kTraffic);
  c->Tankuperpart = turret;
  c->croshair = Crosshair(e, camera);
  c->Muzzle = flash;
  c->anim = barrel;
  if (camera) c->Cam = &camera->gameObject();
  tank->SetActive(false);

  EnemyTankRoute* route = e.CreateObject("EnemyTankRoute")->AddComponent<EnemyTankRoute>();
  route->tank = tank;
  route->firstAfter = p.enemyTankFirstAfter;
  route->every = p.enemyTankEvery;
  route->startX = p.enemyTankStartX;
}

Tween* PopTween(GameObject* o, float amount) {
  Tween* t = o->AddComponent<Tween>();
  t->id = "pop";
  t->kind = TweenKind::PunchScale;
  t->endValue = {amount, amount, 0.0f};
  t->duration = 0.4f;
  t->autoplay = false;
  return t;
}

// The boost meter pops at every token; a letter mark pops as it lights up.
void LivelyHud(Endlessgameplaymanger& gm) {
  if (Text* boost = gm.boosttext.get()) {
    PopTween(&boost->gameObject(), 0.5f);
    boost->gameObject().AddComponent<PopOnTextChange>()->text = boost;
  }
  for (const Ref<GameObject>& mark : gm.letters)
    if (GameObject* m = mark.get())
      m->AddComponent<CallOnEnable>()->onEnable.AddCall(PopTween(m, 0.6f), "DORestart");
}

}  // namespace

void BuildPhaseParts(Engine& e, Endlessgameplaymanger& gm, CarControls& car, const EndlessSceneData& d,
                     Camera* camera) {
  if (Animator* a = car.Vibrater.get()) PhaseAnimations(*a, CarControls::kMeshRest);
  RideAnchors(car);
  // The UFO hovers and the jet flies above the road; their shapes sit at that height.
  if (GameObject* ufo = car.UFO.get()) ufo->transform().setLocalPosition({0.0f, 1.2f, 0.0f});
  if (GameObject* jet = car.Jet.get()) jet->transform().setLocalPosition({0.0f, 2.5f, 0.0f});
  BuildCarrierThrows(e, d);
  TankFire* fire = e.CreateObject("TankFire")->AddComponent<TankFire>();
  fire->bullet = BulletTemplate();
  fire->Bulletsamount = d.phases.tankBullets;
  EnemyTank(e, d.phases, camera);
  LivelyHud(gm);
}

// ----- ThrowingPoint -----

void ThrowingPoint::Awake() {
  if (pool || poolName.empty()) return;
  if (GameObject* o = engine().Find(poolName, /*include_inactive=*/true))
    pool = o->GetComponent<CylinderPool>();
}

void ThrowingPoint::MovePoolHere() {
  if (CylinderPool* p = pool.get()) p->transform().setPosition(transform().position());
}

void ThrowingPoint::Throwcylinder() {
  MovePoolHere();
  if (CylinderPool* p = pool.get()) p->Throwcylinder();
}

void ThrowingPoint::ThrowLetter() {
  MovePoolHere();
  if (CylinderPool* p = pool.get()) p->ThrowLetter();
}

// ----- EnemyTankRoute -----

void EnemyTankRoute::Start() {
  endless_ = ProgressPrefs::Get().GetInt("Multiplayer") == 0;
  untilNext = firstAfter;
}

void EnemyTankRoute::Update() {
  GameObject* t = tank.get();
  const Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (!endless_ || !t || !gm || !gm->stargame || Endlessgameplaymanger::gameOver) return;
  const bool out = t->activeSelf();
  if (was_out_ && !out) untilNext = every;  // it has left the road: the next visit counts from now
  was_out_ = out;
  if (out) return;
  untilNext -= Time::deltaTime;
  if (untilNext <= 0.0f) Send();
}

void EnemyTankRoute::Send() {
  GameObject* t = tank.get();
  if (!t || t->activeSelf()) return;
  t->transform().setPosition({startX, 0.0f, 0.0f});
  t->SetActive(true);
  was_out_ = true;
}

// ----- PopOnTextChange -----

void PopOnTextChange::Start() {
  if (const Text* t = text.get()) last_ = t->text;
}

void PopOnTextChange::LateUpdate() {
  const Text* t = text.get();
  if (!t || t->text == last_) return;
  last_ = t->text;
  Tweens::Restart(gameObject(), "pop");
}

RK_REGISTER(EnemyTankRoute) {
  r.field("tank", &EnemyTankRoute::tank);
  r.field("firstAfter", &EnemyTankRoute::firstAfter);
  r.field("every", &EnemyTankRoute::every);
  r.field("startX", &EnemyTankRoute::startX);
  r.field("untilNext", &EnemyTankRoute::untilNext);
  r.op("Send", &EnemyTankRoute::Send);
}

RK_REGISTER(ThrowingPoint) {
  r.field("poolName", &ThrowingPoint::poolName);
  r.field("pool", &ThrowingPoint::pool);
  r.op("Throwcylinder", &ThrowingPoint::Throwcylinder);
  r.op("ThrowLetter", &ThrowingPoint::ThrowLetter);
}

RK_REGISTER(PopOnTextChange) { r.field("text", &PopOnTextChange::text); }

}  // namespace rk
