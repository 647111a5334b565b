/*
 * Carries the finish along with the road and settles the race when the player touches it. The
 * outcome is shared through the run manager's flags: `gameOver` lets only the first arrival count,
 * and the two position flags must be settled before fail() is called.
 */
#include "race/race_finish_line.h"

#include "endless/endless_manager.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/store/progress_store.h"
#include "world/scroll_texture.h"

namespace rk {

void RaceFinishLine::Update() {
  // At a run speed of 5 the finish moves 30 units per second; at 0 it stands still.
  transform().Translate({kRoadFactor * ScrollTexture::scrollSpeed * Time::deltaTime, 0.0f, 0.0f}, true);
}

void RaceFinishLine::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(tags::kPlayer)) PlayerArrived();
}

void RaceFinishLine::PlayerArrived() {
  if (ProgressPrefs::Get().GetInt("Multiplayer") != 1) return;
  Endlessgameplaymanger* gm = Endlessgameplaymanger::instance;
  if (!gm || Endlessgameplaymanger::gameOver) return;
  // Set before fail(), so a further contact returns at the check above while the flag stays set.
  Endlessgameplaymanger::gameOver = true;
  ++arrivals;
  if (!gm->_2ndpos) {
    gm->_1stpos = true;
    gm->_2ndpos = false;
  }
  Debug::Log(gm->_1stpos ? "race finished: the player first" : "race finished: the opponent first");
  gm->fail();
}

RK_REGISTER(RaceFinishLine) {
  r.field("arrivals", &RaceFinishLine::arrivals);
  r.op("PlayerArrived", &RaceFinishLine::PlayerArrived);
}

}  // namespace rk
