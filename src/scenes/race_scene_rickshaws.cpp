/*
 * Makes the race's rickshaws in three forms: a template for the player, a template for the
 * opponent and a plain model for the cut-scene. The templates only hold a function, which fills in
 * an object when one is made from them. All forms share the painting, which finds parts by name
 * and so has to run after the body exists. Both templates also add the seat trigger, at the spot
 * where the passengers' paths end. The driving direction is -x.
 */
#include "scenes/race_scene_rickshaws.h"

#include <string>

#include "endless/car_controls.h"
#include "frontend/rickshaws_id.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/layers.h"
#include "platform/core/tags.h"
#include "platform/fx/particle_effect.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "race/ai_controler.h"
#include "race/ai_rikshaw_control.h"
#include "scenes/endless_scene_parts.h"
#include "scenes/race_scene_data.h"

namespace rk {

namespace {

struct Look {
  glm::vec4 paint, trim;
};
const Look kLooks[kRickshawCount] = {{{0.95f, 0.78f, 0.10f, 1.0f}, {0.10f, 0.10f, 0.10f, 1.0f}},
                                     {{0.10f, 0.55f, 0.25f, 1.0f}, {0.95f, 0.80f, 0.15f, 1.0f}},
                                     {{0.92f, 0.94f, 0.96f, 1.0f}, {0.15f, 0.40f, 0.85f, 1.0f}}};

// An index outside the table falls back to look 0, so with three looks both -1 and 3 give the
// first one and kLooks is not read out of bounds.
int ValidLook(int look) { return look >= 0 && look < kRickshawCount ? look : 0; }

// Walks down the whole tree below t, but does not paint t itself. Parts with other names keep
// their colour, so renaming a body part means changing the names here too.
void PaintParts(Transform& t, const Look& look) {
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* c = t.GetChild(i);
    const std::string& n = c->gameObject().name;
    if (MeshRenderer* m = c->gameObject().GetComponent<MeshRenderer>()) {
      if (n == "body" || n == "nose") m->color = look.paint;
      if (n == "canopy" || n == "skirt") m->color = look.trim;
    }
    PaintParts(*c, look);
  }
}

void AddSeat(GameObject& root) {
  GameObject* seat = root.engine().CreateObject("seat", &root.transform());
  seat->tag = tags::kSit;
  seat->transform().setLocalPosition(RickshawSeat());
  BoxCollider* box = seat->AddComponent<BoxCollider>();
  box->isTrigger = true;
  // Half the height as centre puts the box's foot on the ground: it reaches from y = 0 to 1.6.
  box->center = {0.0f, 0.8f, 0.0f};
  box->size = {0.8f, 1.6f, 1.0f};
}

ParticleEffect* Burst(GameObject& root, const char* name, glm::vec3 at, glm::vec4 colour, int count) {
  GameObject* o = root.engine().CreateObject(name, &root.transform());
  o->transform().setLocalPosition(at);
  ParticleEffect* p = o->AddComponent<ParticleEffect>();
  p->playOnAwake = false;
  p->looping = false;
  p->burstCount = count;
  // No steady stream: the particles come from the burst alone, and maxParticles equals its count
  // so that the whole burst fits.
  p->emissionRate = 0.0f;
  p->startColour = colour;
  p->startSpeed = 4.0f;
  p->startLifetime = 0.6f;
  p->spreadAngle = 60.0f;
  p->maxParticles = count;
  return p;
}

}  // namespace

// Shared with the race scene, which adds it to each car's start position to get the end of the
// passenger's path. Changing it moves the trigger and the path together.
glm::vec3 RickshawSeat() { return {0.7f, 0.0f, 0.0f}; }

void PaintRickshaw(GameObject& root, int look) { PaintParts(root.transform(), kLooks[ValidLook(look)]); }

ObjectTemplate PlayerRickshawTemplate(int look, std::function<void(GameObject& root)> player) {
  // Runs after this function has returned, so look and player are captured by value.
  return ObjectTemplate{RickShawsIDName(static_cast<RickShawsID>(look)), [look, player](GameObject& root) {
                          // Calling an empty std::function throws, hence the test. The player's
                          // parts have to be there before the paint goes on.
                          if (player) player(root);
                          PaintRickshaw(root, look);
                          AddSeat(root);
                        }};
}

GameObject* RickshawModel(GameObject* parent, int look) {
  GameObject* model = parent->engine().CreateObject(
      RickShawsIDName(static_cast<RickShawsID>(ValidLook(look))) + " model", &parent->transform());
  GameObject* mesh = parent->engine().CreateObject("car mesh", &model->transform());
  // The same rest position as the opponent's mesh, so the model's body sits as it does on the
  // driven car.
  mesh->transform().setLocalPosition(AIRikshawControl::kMeshRest);
  RickshawBody(mesh);
  PaintRickshaw(*model, look);
  return model;
}

// The tuning data is copied into the function, because the caller's RaceSceneData is a local that
// is gone by the time later copies are made.
ObjectTemplate OpponentRickshawTemplate(int look, const RaceOpponentData& data) {
  return ObjectTemplate{
      RickShawsIDName(static_cast<RickShawsID>(look)) + "AI", [look, data](GameObject& root) {
        Engine& e = root.engine();
        root.tag = tags::kAI;
        // The first box is the one the player's contact switches off while the AI dodges it; the body
        // box keeps meeting traffic meanwhile.
        BoxCollider* changer = root.AddComponent<BoxCollider>();
        changer->isTrigger = true;
        changer->center = {1.0f, 0.9f, 0.0f};
        // Slightly larger than the body box around the same centre, by 0.1 at each end and 0.15 on
        // each side, so a neighbour coming from the side meets this one first.
        changer->size = {3.2f, 1.8f, 1.7f};
        BoxCollider* body = root.AddComponent<BoxCollider>();
        body->isTrigger = true;
        body->center = {1.0f, 0.9f, 0.0f};
        body->size = {3.0f, 1.6f, 1.4f};

        AudioSource* engine_sound = root.AddComponent<AudioSource>();
        engine_sound->clip = AudioClip::Create("rickshaw_engine", 2.0f);
        engine_sound->loop = true;
        engine_sound->volume = 0.3f;
        engine_sound->outputAudioMixerGroup = "SFX";

        GameObject* mesh = e.CreateObject("car mesh", &root.transform());
        mesh->transform().setLocalPosition(AIRikshawControl::kMeshRest);
        RickshawBody(mesh);
        PaintRickshaw(root, look);
        AddSeat(root);
        GameObject* target = e.CreateObject("crash target", &root.transform());
        // Ahead means negative x, so the default of 8 puts the target at x = -8. It is a child of
        // the root and moves along with the rickshaw.
        target->transform().setLocalPosition({-data.crashFlightAhead, AIRikshawControl::kMeshRest.y, 0.0f});

        Animator* anim = root.AddComponent<Animator>();
        anim->AddState("default", 1.0f, true);
        const glm::vec3 rest = AIRikshawControl::kMeshRest;
        // A sideways shake along z that plays once. It starts and ends at rest, so the mesh is not
        // left shifted. The track finds its object by the name "car mesh", which must stay the
        // same as the child's name above.
        anim->AddState("vibration", 0.4f)
            .Track("car mesh", AnimationTrack::Property::Position,
                   {{0.0f, rest},
                    {0.1f, rest + glm::vec3(0, 0, 0.07f)},
                    {0.2f, rest - glm::vec3(0, 0, 0.07f)},
                    {0.3f, rest + glm::vec3(0, 0, 0.04f)},
                    {0.4f, rest}});

        AIRikshawControl* ai = root.AddComponent<AIRikshawControl>();
        ai->carMesh = mesh;
        ai->linechangercollider = changer;
        ai->carAudioNormal = engine_sound;
        ai->target = target;
        // The factor counts in tens of units: the default 0.5 stands for a height of 5.
        ai->lerpCurve = HopCurve::Arch(data.crashFlightLift);
        ai->Blast = Burst(root, "Blast", {0.5f, 1.0f, 0}, {1, 0.45f, 0.1f, 1}, 40);
        ai->spawnparticle = Burst(root, "spawnparticle", {1.0f, 0.5f, 0}, {0.6f, 0.9f, 1, 1}, 24);
        ai->israycast = true;
        ai->changeline = true;
        ai->Raylength = data.Raylength;
        ai->LayerToAnimate = layers::Mask(layers::kTraffic);
        // Lane changes look out for the player as well as for traffic, while the mask above covers
        // traffic only.
        ai->LayerChecktochangeline = layers::Mask(layers::kTraffic) | layers::Mask(layers::kPlayer);
        ai->vehicleLength = data.vehicleLength;
        ai->toway = data.toway;
        ai->maximumforwordrange = data.maximumforwordrange;
        ai->maximumBackrange = data.maximumBackrange;
        ai->ForwordSpeedMultiplier = data.ForwordSpeedMultiplier;
        ai->BackSpeedMultiplier = data.BackSpeedMultiplier;
        // The car drives along x, so a turn about x is a sideways lean; the two sides differ only
        // in sign.
        ai->leftRotation = {-data.leanDegrees, 0.0f, 0.0f};
        ai->rightRotation = {data.leanDegrees, 0.0f, 0.0f};
        // Despite the name this is a duration in seconds, so a larger value makes the lean slower.
        // The same goes for defaultAnimationSpeed.
        ai->animationSpeed = data.leanSeconds;
        ai->defaultAnimationSpeed = data.uprightSeconds;

        AIControler* push = root.AddComponent<AIControler>();
        // A ray of its own, much shorter than the look-ahead above: 2 units against 25 by default.
        push->Raylength = data.pushRaylength;
        push->LayerToAnimate = layers::Mask(layers::kTraffic);
        // The Animator made above, whose "vibration" state holds the shake.
        push->Vibrater = anim;
      }};
}

}  // namespace rk
