/*
 * Sets which layers may touch on the career map and finds volumes that lack the component their
 * tag calls for. Both volume functions walk the same tree with the same test; one just reports,
 * the other also takes the faulty volumes out of play.
 */
#include "career/map_rules.h"

#include "career/coin_effect.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/physics.h"

namespace rk {
namespace {

bool NeedsEffect(const GameObject& o) {
  return o.CompareTag("Coin") || o.CompareTag("CheckPointRepair") || o.CompareTag("CheckPointFuel");
}

// An empty string means no problem. The choice goes by tag alone, so untagged objects pass.
std::string Fault(GameObject& o) {
  if (NeedsEffect(o) && !o.GetComponent<coineffect>())
    return "volume \"" + o.name + "\" (tag \"" + o.tag + "\") has no coineffect: it would never switch off";
  if (o.CompareTag("ToolPlaza") && !o.GetComponent<Animator>())
    return "volume \"" + o.name + "\" (tag \"ToolPlaza\") has no animator";
  return {};
}

// Visits the parent first, then its children, whether or not the parent is active. A volume
// switched off by the visit still has its children checked.
template <class Visit>
void Walk(GameObject& o, Visit& visit) {
  visit(o);
  Transform& t = o.transform();
  for (int i = 0; i < t.childCount(); ++i) Walk(t.GetChild(i)->gameObject(), visit);
}

}  // namespace

// Writes all 32 partners of each of the three layers, so no earlier setting survives. Pairs
// reached from two sides, such as seat and map volume, are ignored from both.
void SetCareerLayerMatrix() {
  for (int layer = 0; layer < 32; ++layer) {
    Physics::IgnoreLayerCollision(layers::kMapVolume, layer, layer != layers::kPlayer);
    Physics::IgnoreLayerCollision(layers::kPedestrian, layer, layer != layers::kPlayer);
  }
  for (int layer = 0; layer < 32; ++layer)
    Physics::IgnoreLayerCollision(layers::kSeat, layer, layer != layers::kDefault);
}

std::vector<std::string> CheckMapVolumes(GameObject& root) {
  std::vector<std::string> problems;
  auto visit = [&](GameObject& o) {
    if (std::string f = Fault(o); !f.empty()) problems.push_back(std::move(f));
  };
  Walk(root, visit);
  return problems;
}

int RejectFaultyVolumes(GameObject& root) {
  int rejected = 0;
  auto visit = [&](GameObject& o) {
    const std::string f = Fault(o);
    if (f.empty()) return;
    log::error("open map: " + f + "; left out");
    // The message is built before this, as it quotes the old tag. Without the tag a second check
    // no longer finds the volume.
    o.tag = "Untagged";
    o.SetActive(false);
    ++rejected;
  };
  Walk(root, visit);
  return rejected;
}

}  // namespace rk
