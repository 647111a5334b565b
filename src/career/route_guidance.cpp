/*
 * Draws the remaining route as a line and keeps its near end on the rickshaw. Route points are
 * collected from the children of a parent object; one class writes them into a line renderer from
 * last to first, and another moves the end vertex along and drops it once the next point is
 * reached. Both rely on that same vertex order. A separate component picks a checkpoint marker's
 * sprite by game mode.
 */
#include "career/route_guidance.h"

#include <glm/geometric.hpp>

#include "career/gameplay_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "platform/store/progress_store.h"
#include "platform/ui/image.h"

namespace rk {
namespace {

// Adds to the list without emptying it, so collecting twice doubles every point. Takes direct
// children only, in sibling order.
void AppendChildren(const Ref<GameObject>& parent, std::vector<Ref<GameObject>>& out) {
  GameObject* p = parent.get();
  if (!p) return;
  for (Transform* child : p->transform().children()) out.emplace_back(&child->gameObject());
}

}  // namespace

void MinimapNavigation::GetAllPoints() { AppendChildren(PointParrent, Points); }

void MinimapNavigation::Start() {
  // Counted once, so Points must be filled before Start; points collected later are not in the
  // vertex count.
  totalPositionCount = static_cast<int>(Points.size());
  // The rickshaw is spawned during the level: a guidance shown after the spawn follows it when the scene
  // could not name it.
  if (!Player)
    if (GameplayManger* m = GameplayManger::Instance) Player = m->player;
}

void MinimapNavigation::Update() {
  const size_t next = static_cast<size_t>(currentPoint) + 1;
  // The last point has no successor, so the updates end there.
  if (currentPoint < 0 || next >= Points.size()) return;
  GameObject* player = Player.get();
  GameObject* current = Points[static_cast<size_t>(currentPoint)].get();
  GameObject* ahead = Points[next].get();
  if (!player || !current || !ahead) return;
  const glm::vec3 at = player->transform().position();
  distance = glm::distance(ahead->transform().position(), at);
  current->transform().setPosition(at);
  LineRenderer* l = line.get();
  if (l && totalPositionCount > 0) l->SetPosition(totalPositionCount - 1, at);
  if (distance < offsetDistance) {
    // With 5 points, vertex 4 is point 0. Reaching point 1 leaves 4 vertices, and vertex 3, which
    // is point 1, rides with the rickshaw from the next frame on.
    if (l) l->positionCount = totalPositionCount - 1;
    --totalPositionCount;
    ++currentPoint;
    log::info("Wtf");
    log::info("Working");
  }
}

void minmapLineMaker::GetAllPoints() { AppendChildren(Level, Points); }

// For 3 points, point 2 goes to vertex 0 and point 0 to vertex 2. An empty entry still uses up its
// vertex, which keeps the others in place. count is not reset here, so a second line needs Clear,
// then GetAllPoints, first.
void minmapLineMaker::MakeLine() {
  LineRenderer* l = line.get();
  if (!l) return;
  l->positionCount = static_cast<int>(Points.size());
  for (size_t i = Points.size(); i-- > 0;) {
    if (GameObject* p = Points[i].get()) l->SetPosition(count, p->transform().position());
    ++count;
  }
}

void minmapLineMaker::Clear() {
  if (LineRenderer* l = line.get()) l->positionCount = 0;
  Points.clear();
  count = 0;
}

void minmapLineMaker::ReverseOrderOfChildern() {
  parent = Level;
  GameObject* p = parent.get();
  if (!p) return;
  Transform& t = p->transform();
  const int n = t.childCount();
  // Moving the first child to place (n - 1 - i) for each i reverses the order.
  std::vector<Transform*> reversed(t.children().rbegin(), t.children().rend());
  // Walks a copy because each move changes the child list. For A, B, C the moves go C, B, A,
  // giving A B C, then A C B, then C B A.
  for (Transform* child : reversed) child->SetAsLastSibling();
  log::info(std::to_string(n));
}

void checkpointenabler::OnEnable() {
  // Scene 2 has no race: a "Multiplayer" left by the last race reads as 0 there.
  const bool race = SceneManager::ActiveSceneIndex() != 2 && ProgressPrefs::Get().GetInt("Multiplayer") == 1;
  if (Image* image = cp.get()) image->sprite = race ? Finl : Cp;
  // Runs at every enable, so outside a race switching the marker on again hides it at once.
  if (!race) gameObject().SetActive(false);
}

RK_REGISTER(MinimapNavigation) {
  r.field("line", &MinimapNavigation::line);
  r.field("Points", &MinimapNavigation::Points);
  r.field("PointParrent", &MinimapNavigation::PointParrent);
  r.field("Player", &MinimapNavigation::Player);
  r.field("distance", &MinimapNavigation::distance);
  r.field("currentPoint", &MinimapNavigation::currentPoint);
  r.field("offsetDistance", &MinimapNavigation::offsetDistance);
  r.field("totalPositionCount", &MinimapNavigation::totalPositionCount);
  r.op("GetAllPoints", &MinimapNavigation::GetAllPoints);
}

RK_REGISTER(minmapLineMaker) {
  r.field("line", &minmapLineMaker::line);
  r.field("Points", &minmapLineMaker::Points);
  r.field("Level", &minmapLineMaker::Level);
  r.field("count", &minmapLineMaker::count);
  r.field("parent", &minmapLineMaker::parent);
  r.op("GetAllPoints", &minmapLineMaker::GetAllPoints);
  r.op("MakeLine", &minmapLineMaker::MakeLine);
  r.op("Clear", &minmapLineMaker::Clear);
  r.op("ReverseOrderOfChildern", &minmapLineMaker::ReverseOrderOfChildern);
}

RK_REGISTER(checkpointenabler) {
  r.field("cp", &checkpointenabler::cp);
  r.field("Cp", &checkpointenabler::Cp);
  r.field("Finl", &checkpointenabler::Finl);
}

}  // namespace rk
