// Scene 3's world: the scene values, the streamed road (endless_scene_road.cpp), the lane markers, the sun
// and fog, the run camera rig, and the player's rickshaw built from primitives.
#include <cmath>

#include "endless/car_controls.h"
#include "platform/anim/animator.h"
#include "platform/anim/tween.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/engine_tone.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/tags.h"
#include "platform/fx/particle_effect.h"
#include "platform/fx/radial_blur.h"
#include "platform/physics/box_collider.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "presentation/boost_blur.h"
#include "presentation/cameeffect.h"
#include "scenes/endless_scene_feel.h"
#include "scenes/endless_scene_helpers.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/endless_scene_shapes.h"
#include "world/move_object.h"

namespace rk {

namespace {

void BuildLaneMarkers(Engine& e, const EndlessSceneData& d, EndlessWorld& w) {
  GameObject* lanes = e.CreateObject("Lanes");
  for (int i = 0; i < 5; ++i) {
    GameObject* m = e.CreateObject("lane " + std::to_string(i), &lanes->transform());
    m->transform().setPosition({2.0f, 0.0f, d.lanes[static_cast<size_t>(i)]});
    w.laneMarkers.push_back(m);
  }
}

void BuildSunAndSky(Engine& e, const EndlessSceneData& d) {
  RenderSettings::fog = d.look.fogDensity > 0.0f;
  RenderSettings::fogColor = {0.80f, 0.84f, 0.88f, 1.0f};
  RenderSettings::fogDensity = d.look.fogDensity;
  RenderSettings::ambientLight = {0.38f, 0.38f, 0.40f, 1.0f};
  GameObject* sun = e.CreateObject("Directional Light");
  sun->transform().setEulerAngles({50.0f, -120.0f, 0.0f});
  sun->AddComponent<Light>()->intensity = 1.0f;
}

// A tween of the run camera or its rig that the run plays by id; waits to be played.
Tween* CameraTween(GameObject* o, const char* id, TweenKind kind, glm::vec3 to, float seconds) {
  Tween* t = o->AddComponent<Tween>();
  t->id = id;
  t->kind = kind;
  t->endValue = to;
  t->duration = seconds;
  t->autoplay = false;
  return t;
}

void BuildCameraRig(Engine& e, const EndlessSceneData& d, EndlessWorld& w) {
  // The rig follows the rickshaw (Cameeffect); the run manager turns it towards its `target` rotation and
  // plays its "finish" tween (a rising pull-back over the race finish). The camera sits on it unturned,
  // with the speed effect (BoostBlur) and the tweens the run plays on it: "boost" draws it back while a
  // boost runs (rewound at its end), "cam" and "fire" shake it (a landed jump, a tank shot).
  GameObject* rig = e.CreateObject("CameraRig");
  rig->transform().setPosition({9.0f, 5.0f, 0.0f});
  rig->transform().setEulerAngles({25.0f, -90.0f, 0.0f});
  rig->AddComponent<Cameeffect>()->swayspeed = d.look.cameraSway;
  CameraTween(rig, "finish", TweenKind::Move, {14.0f, 9.0f, 0.0f}, 4.0f)->ease = Ease::InOutQuad;
  GameObject* cam = e.CreateObject("Main Camera", &rig->transform());
  cam->tag = tags::kMainCamera;
  Camera* c = cam->AddComponent<Camera>();
  c->fieldOfView = d.look.fieldOfView;
  c->farClipPlane = 400.0f;
  c->backgroundColor = RenderSettings::fogColor;
  RadialBlur* blur = cam->AddComponent<RadialBlur>();
  blur->setEnabled(false);
  BoostBlur* speed = cam->AddComponent<BoostBlur>();
  speed->cam = c;
  speed->Blurshader = blur;
  speed->targetFieldOfView = d.look.fieldOfView;
  CameraTween(cam, "boost", TweenKind::LocalMove, {0.0f, 0.35f, -1.6f}, 0.6f);
  CameraTween(cam, "cam", TweenKind::PunchPosition, {0.0f, 0.25f, 0.0f}, 0.4f);
  CameraTween(cam, "fire", TweenKind::PunchPosition, {0.0f, 0.0f, -0.2f}, 0.2f);
  w.cameraRig = rig;
  w.camera = c;
}

ParticleEffect* Effect(GameObject* parent, const char* name, glm::vec3 at, glm::vec4 colour, int burst) {
  GameObject* o = parent->engine().CreateObject(name, &parent->transform());
  o->transform().setLocalPosition(at);
  ParticleEffect* p = o->AddComponent<ParticleEffect>();
  p->playOnAwake = false;
  p->looping = false;
  p->burstCount = burst;
  p->emissionRate = 0.0f;
  p->startColour = colour;
  p->startSpeed = 4.0f;
  p->startLifetime = 0.6f;
  p->spreadAngle = 60.0f;
  p->maxParticles = std::max(burst, 8);
  return p;
}

}  // namespace

// The three-wheeler: open cab in front (towards -x), passenger bench under a canvas roof behind.
GameObject* RickshawBody(GameObject* mesh) {
  Engine& e = mesh->engine();
  GameObject* body = e.CreateObject("rickshaw body", &mesh->transform());
  const glm::vec4 paint{0.98f, 0.80f, 0.10f, 1.0f}, trim{0.10f, 0.42f, 0.20f, 1.0f};
  shapes::Part(body, "body", MeshShape::Box, {0.1f, 0.15f, 0}, {2.5f, 0.8f, 1.4f}, paint);
  // A little longer and wider than the body, so no face of it lies in one of the body's.
  shapes::Part(body, "skirt", MeshShape::Box, {0.1f, -0.22f, 0}, {2.56f, 0.1f, 1.44f}, trim);
  shapes::Part(body, "nose", MeshShape::Box, {-1.45f, 0.05f, 0}, {0.5f, 0.7f, 0.7f}, paint);
  shapes::Part(body, "windscreen", MeshShape::Box, {-1.0f, 0.95f, 0}, {0.05f, 0.7f, 1.2f},
               {0.6f, 0.8f, 0.95f, 1});
  shapes::Part(body, "canopy", MeshShape::Box, {0.15f, 1.38f, 0}, {2.3f, 0.12f, 1.5f},
               {0.08f, 0.08f, 0.08f, 1});
  for (const float x : {-0.9f, 1.2f})
    for (const float z : {-0.68f, 0.68f})
      shapes::Part(body, "canopy post", MeshShape::Box, {x, 0.95f, z}, {0.06f, 0.8f, 0.06f},
                   {0.1f, 0.1f, 0.1f, 1});
  shapes::Part(body, "bench", MeshShape::Box, {0.7f, 0.7f, 0}, {0.5f, 0.3f, 1.3f}, {0.55f, 0.12f, 0.1f, 1});
  shapes::Part(body, "headlight", MeshShape::Sphere, {-1.72f, 0.2f, 0}, {0.18f, 0.18f, 0.18f},
               {1, 1, 0.8f, 1});
  // Wheels: cylinders turned onto the z axis.
  const glm::vec4 tyre{0.06f, 0.06f, 0.06f, 1.0f};
  const glm::vec3 axle{90.0f, 0.0f, 0.0f};
  shapes::Part(body, "front wheel", MeshShape::Cylinder, {-1.35f, -0.35f, 0}, {0.56f, 0.1f, 0.56f}, tyre)
      ->transform()
      .setLocalEulerAngles(axle);
  // The rear wheels stand out past the body's sides (it is 1.44 wide), so they show from behind.
  shapes::Part(body, "rear wheel left", MeshShape::Cylinder, {0.8f, -0.35f, -0.82f}, {0.62f, 0.12f, 0.62f},
               tyre)
      ->transform()
      .setLocalEulerAngles(axle);
  shapes::Part(body, "rear wheel right", MeshShape::Cylinder, {0.8f, -0.35f, 0.82f}, {0.62f, 0.12f, 0.62f},
               tyre)
      ->transform()
      .setLocalEulerAngles(axle);
  return body;
}

namespace {

// The shapes of the transformations (their phases come with the power-ups); hidden until used.
GameObject* AltBody(GameObject* mesh, const char* name, glm::vec4 colour, glm::vec3 size) {
  GameObject* o = mesh->engine().CreateObject(name, &mesh->transform());
  shapes::Part(o, "hull", MeshShape::Box, {0, 0.2f, 0}, size, colour);
  o->SetActive(false);
  return o;
}

}  // namespace

EndlessWorld BuildEndlessWorld(Engine& e, const EndlessSceneData& d) {
  EndlessWorld w;
  BuildSunAndSky(e, d);
  w.road = BuildStreamedRoad(e, d);
  BuildLaneMarkers(e, d, w);
  BuildCameraRig(e, d, w);
  // Pickups ride at this container's height (raised during the jet ride).
  w.collectables = e.CreateObject("CollectableContainer");
  w.collectables->transform().setPosition({0.0f, 0.6f, 0.0f});
  // The scene's own train crossing, shown by the run manager's TrainEnabler.
  w.sceneTrain = e.CreateObject("Train crossing");
  w.sceneTrain->transform().setPosition({d.hazards.trainStartX, 0.0f, 0.0f});
  BuildTrainCrossing(*w.sceneTrain, d.hazards);
  // Not a pool copy: behind the rickshaw it is switched off, and shown again from its start.
  w.sceneTrain->GetComponent<MoveObject>()->IsAdtoStorage = false;
  w.sceneTrain->AddComponent<StartPose>();
  w.sceneTrain->SetActive(false);
  return w;
}

CarControls* BuildPlayerRickshaw(Engine& e, const EndlessSceneData& d, GameObject* into) {
  GameObject* root = into;
  if (!root) {
    root = e.CreateObject("Player");
    root->transform().setPosition({d.player.startX, 0.0f, d.lanes[2]});
  }
  root->tag = tags::kPlayer;
  root->layer = layers::kPlayer;
  // A solid box around the body (side rays of the traffic see it) and the trigger volume over its rear
  // two thirds, behind the reach of the forward ray, where traffic brushing past is knocked away.
  BoxCollider* solid = root->AddComponent<BoxCollider>();
  solid->center = {1.0f, 0.9f, 0.0f};
  solid->size = {3.2f, 1.8f, 1.5f};
  BoxCollider* trigger = root->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->center = {1.35f, 0.9f, 0.0f};
  trigger->size = {2.4f, 1.8f, 1.7f};

  AudioSource* engine_sound = root->AddComponent<AudioSource>();
  engine_sound->clip = AudioClip::Create("rickshaw_engine", 2.0f);
  engine_sound->loop = true;
  engine_sound->volume = 0.5f;
  engine_sound->outputAudioMixerGroup = "SFX";
  // Its note follows the run speed, idle at 0 and at its top at the run's top speed.
  EngineTone* tone = root->AddComponent<EngineTone>();
  tone->source = engine_sound;
  tone->topSpeed = 7.0f;
  root->AddComponent<RunEngineTone>()->tone = tone;
  AudioSource* boost_sound = root->AddComponent<AudioSource>();
  boost_sound->clip = AudioClip::Create("boost_loop", 2.0f);
  boost_sound->loop = true;
  boost_sound->playOnAwake = false;
  boost_sound->outputAudioMixerGroup = "SFX";

  GameObject* mesh = e.CreateObject("car mesh", &root->transform());
  mesh->transform().setLocalPosition(CarControls::kMeshRest);
  GameObject* body = RickshawBody(mesh);
  GameObject* tank = AltBody(mesh, "tank", {0.25f, 0.38f, 0.2f, 1}, {3.0f, 1.0f, 1.8f});
  GameObject* ufo = AltBody(mesh, "ufo", {0.7f, 0.72f, 0.8f, 1}, {2.6f, 0.4f, 2.6f});
  GameObject* jet = AltBody(mesh, "jet", {0.85f, 0.85f, 0.9f, 1}, {3.2f, 0.5f, 3.0f});
  // A soft shadow under the body that follows its hops and hides with the rickshaw (CarControls
  // switches this object off with it).
  GameObject* shadow = e.CreateObject("shadow", &root->transform());
  shadow->transform().setLocalPosition({1.0f, 0.0f, 0.0f});
  BlobShadow* blob = shadow->AddComponent<BlobShadow>();
  blob->follow = mesh;
  blob->restHeight = CarControls::kMeshRest.y;
  blob->size = {3.4f, 1.9f};
  GameObject* magnet = e.CreateObject("magnet field", &root->transform());
  shapes::Part(magnet, "field", MeshShape::Sphere, {1.0f, 0.9f, 0}, {4.0f, 4.0f, 4.0f},
               {0.4f, 0.6f, 1.0f, 0.25f});
  GameObject* hop_target = e.CreateObject("crash target", &root->transform());
  hop_target->transform().setLocalPosition({-2.0f, CarControls::kMeshRest.y, 0.0f});

  // The body's animation states; the shake calls vibrateoff when it ends.
  Animator* anim = root->AddComponent<Animator>();
  anim->AddState("default", 1.0f, true);
  const glm::vec3 rest = CarControls::kMeshRest;
  anim->AddState("vibration", 0.6f)
      .Track("car mesh", AnimationTrack::Property::Position,
             {{0.0f, rest},
              {0.1f, rest + glm::vec3(0, 0, 0.07f)},
              {0.2f, rest - glm::vec3(0, 0, 0.07f)},
              {0.3f, rest + glm::vec3(0, 0, 0.05f)},
              {0.4f, rest - glm::vec3(0, 0, 0.05f)},
              {0.5f, rest},
              {0.6f, rest}})
      .Event(0.6f, "vibrateoff");
  anim->AddState("Jump", 1.0f);
  anim->AddState("Tank", 1.0f);
  anim->AddState("UFO", 1.0f).Then("UFOLOOP");
  anim->AddState("UFOLOOP", 1.0f, true);
  anim->AddState("Jet", 1.0f, true);

  CarControls* car = root->AddComponent<CarControls>();
  car->movespeed = d.player.movespeed;
  car->LeftmoveRange = d.player.LeftmoveRange;
  car->RightmoveRange = d.player.RightmoveRange;
  car->leftRotation = {-d.player.rollDegrees, 0, 0};
  car->rightRotation = {d.player.rollDegrees, 0, 0};
  car->animationSpeed = d.player.rollSeconds;
  car->defaultAnimationSpeed = d.player.rollSeconds;
  car->LayerToAnimate = layers::Mask(layers::kTraffic);
  car->Vibrater = anim;
  car->target = hop_target;
  car->lerpCurve = HopCurve::Arch(d.player.hopLift);
  car->Rikshawbody = body;
  car->Tank = tank;
  car->UFO = ufo;
  car->Jet = jet;
  car->shadow = shadow;
  car->magnetObject = magnet;
  car->CollisionParticles = Effect(root, "CollisionParticles", {-0.8f, 0.8f, 0}, {1, 0.85f, 0.2f, 1}, 16);
  car->Blast = Effect(root, "Blast", {0.5f, 1.0f, 0}, {1, 0.45f, 0.1f, 1}, 40);
  car->spawnparticle = Effect(root, "spawnparticle", {1.0f, 0.5f, 0}, {0.6f, 0.9f, 1, 1}, 24);
  car->MagnetParticles = Effect(root, "MagnetParticles", {1.0f, 1.0f, 0}, {0.4f, 0.6f, 1, 1}, 16);
  car->fuelParticles = Effect(root, "fuelParticles", {1.0f, 1.0f, 0}, {0.3f, 1, 0.3f, 1}, 16);
  car->boosteffect = Effect(root, "boosteffect", {1.0f, 1.0f, 0}, {1, 0.6f, 0.1f, 1}, 16);
  car->ufoparticle = Effect(root, "ufoparticle", {1.0f, 0.2f, 0}, {0.7f, 0.7f, 1, 1}, 16);
  car->tank = AudioClip::Create("tank_engine", 2.0f);
  car->truck = AudioClip::Create("truck_engine", 2.0f);
  car->rikshaw = engine_sound->clip;
  car->ufoclip = AudioClip::Create("ufo_hum", 2.0f);
  car->jetclip = AudioClip::Create("jet_engine", 2.0f);
  return car;
}

}  // namespace rk
