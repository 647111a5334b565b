/*
 * Blends the scene's fog, sky and sun towards target colours, and lets trigger zones change those
 * targets. A zone runs its wired actions when the player enters; SetNewColor merely writes the
 * zone's colours into the shared LightHandler, whose Update does the blending over the following
 * frames. Zones can also switch objects on outside a race, and a separate probe logs a wrong
 * heading.
 */
#include "career/light_zones.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"
#include "platform/store/progress_store.h"

namespace rk {
namespace {

glm::vec4 Vec(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void LightHandler::Awake() { instance = this; }

void LightHandler::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// With lerpspeed 0.1 and a 0.02 s frame, t is 0.002. Fifty such frames leave 0.998^50, about
// 0.905, of the gap, so roughly a tenth is closed in a second.
void LightHandler::Update() {
  const float t = lerpspeed * Time::deltaTime;
  RenderSettings::fogColor = glm::mix(RenderSettings::fogColor, Vec(fogtargetcolor), t);
  const glm::vec4& fog = RenderSettings::fogColor;
  fogcolor = {fog.r, fog.g, fog.b, fog.a};
  // The sky starts from the fog colour just blended, not from its own last colour, so it stays one
  // small step ahead of the fog and any other background colour is overwritten.
  if (Camera* c = _camera.get())
    c->backgroundColor = glm::mix(RenderSettings::fogColor, Vec(fogtargetcolor), t);
  // The sun blends from its own current colour, so a colour set elsewhere becomes the new starting
  // point.
  if (Light* l = Dir_light.get()) l->color = glm::mix(l->color, Vec(dirtargetcolor), t);
}

void LightHandler::RESTART() { SceneManager::LoadScene(SceneManager::ActiveSceneIndex()); }

// Runs the entering actions without anyone crossing the volume.
void LightSetter::IntilizeEvent() { EnterActions.Invoke(); }

// Sets targets and no visible colour. A second zone entered in mid-blend simply redirects the
// blend from wherever it has got to, without a jump. Without a LightHandler the call does nothing.
void LightSetter::SetNewColor() {
  if (LightHandler* h = LightHandler::instance) {
    h->fogtargetcolor = color;
    h->dirtargetcolor = lightcolor;
  }
}

// Scene 2 has no race: a "Multiplayer" left by the last race reads as 0 there.
static bool InRace() {
  return SceneManager::ActiveSceneIndex() != 2 && ProgressPrefs::Get().GetInt("Multiplayer") != 0;
}

void LightSetter::Enableobject(GameObject* obj) {
  if (obj && !InRace()) obj->SetActive(true);
}

void LightSetter::Disableobject(GameObject* obj) {
  if (obj && !InRace()) obj->SetActive(true);
}

void LightSetter::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Player")) EnterActions.Invoke();
}

void LightSetter::OnTriggerExit(Collider&) { ExitActions.Invoke(); }

// d is the cosine between the two forward directions; turning both by the same rotation leaves it
// unchanged. Same heading gives 1, opposite gives -1, and the message appears from about a right
// angle onwards.
void Checkingangle::CheckWrongDir() {
  GameObject* o = other.get();
  if (!o) return;
  const glm::quat to_local = glm::inverse(transform().rotation());
  const float d = glm::dot(to_local * transform().forward(), to_local * o->transform().forward());
  if (d <= 0.001f) log::info("Wrong Direction" + std::to_string(d));
}

RK_REGISTER(LightHandler) {
  r.field("instance", &LightHandler::instance);
  r.field("_camera", &LightHandler::_camera);
  r.field("Dir_light", &LightHandler::Dir_light);
  r.field("lerpspeed", &LightHandler::lerpspeed);
  r.field("fogtargetcolor", &LightHandler::fogtargetcolor);
  r.field("dirtargetcolor", &LightHandler::dirtargetcolor);
  r.field("fogcolor", &LightHandler::fogcolor);
  r.op("RESTART", &LightHandler::RESTART);
}

RK_REGISTER(LightSetter) {
  r.field("color", &LightSetter::color);
  r.field("lightcolor", &LightSetter::lightcolor);
  r.field("EnterActions", &LightSetter::EnterActions);
  r.field("ExitActions", &LightSetter::ExitActions);
  r.op("IntilizeEvent", &LightSetter::IntilizeEvent);
  r.op("SetNewColor", &LightSetter::SetNewColor);
  r.op("Enableobject", &LightSetter::Enableobject);
  r.op("Disableobject", &LightSetter::Disableobject);
}

RK_REGISTER(Checkingangle) {
  r.field("other", &Checkingangle::other);
  r.field("player", &Checkingangle::player);
  r.op("CheckWrongDir", &Checkingangle::CheckWrongDir);
}

}  // namespace rk
