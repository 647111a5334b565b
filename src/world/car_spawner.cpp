/*
 * Feeds traffic and collectables into the run from an object pool, in waves. Spawning starts one
 * coroutine, which waits, places copies through SpawnNewCar with a pause after each, then draws
 * the size of the next wave and the pause before it. The limits for these draws are plain fields
 * that the two traffic methods overwrite from a schedule while the loop runs. lastSpawnPos links
 * one spawn to the next, so that a lane is not used twice running.
 */
#include "world/car_spawner.h"

#include <array>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/registry.h"
#include "platform/physics/collider.h"
#include "world/move_object.h"
#include "world/object_pool.h"
#include "world/scroll_texture.h"

namespace rk {

void CarSpawner::Awake() { instance = this; }

void CarSpawner::OnDestroy() {
  // A spawner that has already been replaced must not clear its successor's pointer.
  if (instance == this) instance = nullptr;
}

void CarSpawner::Spawning() {
  // A second loop would double the traffic, so a call while one is running does nothing.
  if (spawning()) return;
  loop_ = StartCoroutine(SpawnLoop());
}

void CarSpawner::Startspawn() { Spawning(); }

// The handle alone is not enough, since it stays set after the coroutine has ended; the scheduler
// knows whether it still runs.
bool CarSpawner::spawning() const { return loop_ && engine().scheduler().IsRunning(loop_); }

Routine CarSpawner::SpawnLoop() {
  co_await seconds(startSpawnWait);
  for (;;) {
    // The first wave uses carsPerWave as the scene set it; later sizes are drawn below. A size of
    // 0 skips straight to the wave pause.
    for (int i = 0; i < carsPerWave; ++i) {
      SpawnNewCar();
      // The drawn value is scaled by run speed: by the unit given in fields, 1.0 at a run speed of
      // 20 means 0.5 seconds.
      carSpawnWait = RunSpeedWait(Random::Range(minCarSpawnWait, maxCarSpawnWait));
      co_await seconds(carSpawnWait);
    }
    // The index draws in this class rely on the integer Range leaving out its upper end, so limits
    // of 2 and 5 give 2, 3 or 4 cars.
    carsPerWave = Random::Range(minCarsPerWave, maxCarsPerWave);
    carWaveWait = Random::Range(minCarWaveWait, maxCarWaveWait);
    co_await seconds(carWaveWait);  // a pause of 0 still lasts one frame
  }
}

const glm::vec3& CarSpawner::SpawnPoint(int index) const {
  switch (index) {
    case 0:
      return carSpawnPos1;
    case 1:
      return carSpawnPos2;
    case 2:
      return carSpawnPos3;
    case 3:
      return carSpawnPos4;
    default:
      return carSpawnPos5;
  }
}

glm::vec3 CarSpawner::RandomPosition() { return SpawnPoint(Random::Range(0, 5)); }

// Takes a copy from the pool and sets it up afresh, as it may still carry the position, rotation,
// collider state and direction of its last use. With no pool or an empty car list nothing happens.
void CarSpawner::SpawnNewCar() {
  ObjectPool* pool = objectPool.get();
  if (!pool || pool->cars.empty()) return;

  // A uniform draw among the points that differ from the last one: no lane gets two spawns in a row, and
  // the draw ends even when the scene gave every point the same place.
  std::array<int, 5> others{};
  int count = 0;
  // Points are compared by value, so those sharing the last place are all left out. If the last
  // spawn was at point 2 and all places differ, others holds 0, 1, 3, 4 and count is 4.
  for (int i = 0; i < 5; ++i)
    if (SpawnPoint(i) != lastSpawnPos) others[static_cast<size_t>(count++)] = i;
  const glm::vec3 point =
      count > 0 ? SpawnPoint(others[static_cast<size_t>(Random::Range(0, count))]) : RandomPosition();

  GameObject* copy = pool->PoolObject(pool->cars);
  // Leaves lastSpawnPos unchanged, so a failed attempt does not block a lane.
  if (!copy) return;
  Transform& t = copy->transform();
  t.setPosition(point);
  MoveObject* m = copy->GetComponent<MoveObject>();
  if (m && m->Collectable)
    if (const GameObject* container = pool->CollectableContainer.get()) {
      // Collectables keep the lane's x and z but take the container's height.
      glm::vec3 p = t.position();
      p.y = container->transform().position().y;
      t.setPosition(p);
    }
  // A knocked-away copy comes back with its collider off.
  if (Collider* c = m ? m->colider.get() : copy->GetComponent<Collider>()) c->setEnabled(true);
  // Stores the spawn point itself, not the copy's position: a collectable's changed height would
  // match no point, and its lane could be drawn again.
  lastSpawnPos = point;

  if (m) m->sameDirection = true;
  t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The sign of z tells the side of the road. A copy on a side that runs the other way is turned
  // by 180 degrees and flagged; a point at exactly z = 0 keeps the default direction.
  if ((point.z < 0.0f && !leftSameDirection) || (point.z > 0.0f && !rightSameDirection)) {
    if (m) m->sameDirection = false;
    t.setLocalRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
  }
}

void CarSpawner::truckORtankstate_Traffic() { UseSchedule(denseSchedule); }

void CarSpawner::NormalStattrafic() { UseSchedule(normalSchedule); }

// Changes only the limits. A wait already begun and the current wave's size stay as they are, so
// the new traffic sets in with the next draws.
void CarSpawner::UseSchedule(const TrafficSchedule& schedule) {
  minCarsPerWave = schedule.minCarsPerWave;
  maxCarsPerWave = schedule.maxCarsPerWave;
  minCarSpawnWait = schedule.minCarSpawnWait;
  maxCarSpawnWait = schedule.maxCarSpawnWait;
  minCarWaveWait = schedule.minCarWaveWait;
  maxCarWaveWait = schedule.maxCarWaveWait;
}

void TrafficSchedule::fields(DataFields& f) {
  f.Int("minCarsPerWave", minCarsPerWave, "objects", 0, 1000);
  f.Int("maxCarsPerWave", maxCarsPerWave, "objects", 0, 1000);
  f.Number("minCarSpawnWait", minCarSpawnWait, "x 10 / run speed seconds", 0.0, 10.0);
  f.Number("maxCarSpawnWait", maxCarSpawnWait, "x 10 / run speed seconds", 0.0, 10.0);
  f.Number("minCarWaveWait", minCarWaveWait, "seconds", 0.0, 60.0);
  f.Number("maxCarWaveWait", maxCarWaveWait, "seconds", 0.0, 60.0);
  // Each value is checked alone above; this checks the two together and reports under the lower
  // limit's key. Equal limits pass, while a minimum of 5 with a maximum of 3 is a problem.
  const auto pair = [&f](const char* min_key, const char* max_key, auto min, auto max) {
    if (min > max)
      f.Problem(min_key, std::string("must not be above ") + max_key + " (" + DataNumber(min) + " > " +
                             DataNumber(max) + ")");
  };
  pair("minCarsPerWave", "maxCarsPerWave", minCarsPerWave, maxCarsPerWave);
  pair("minCarSpawnWait", "maxCarSpawnWait", minCarSpawnWait, maxCarSpawnWait);
  pair("minCarWaveWait", "maxCarWaveWait", minCarWaveWait, maxCarWaveWait);
}

RK_REGISTER(CarSpawner) {
  r.field("instance", &CarSpawner::instance);
  r.field("leftSameDirection", &CarSpawner::leftSameDirection);
  r.field("rightSameDirection", &CarSpawner::rightSameDirection);
  r.field("startSpawnWait", &CarSpawner::startSpawnWait);
  r.field("maxCarsPerWave", &CarSpawner::maxCarsPerWave);
  r.field("minCarsPerWave", &CarSpawner::minCarsPerWave);
  r.field("maxCarSpawnWait", &CarSpawner::maxCarSpawnWait);
  r.field("minCarSpawnWait", &CarSpawner::minCarSpawnWait);
  r.field("maxCarWaveWait", &CarSpawner::maxCarWaveWait);
  r.field("minCarWaveWait", &CarSpawner::minCarWaveWait);
  r.field("carSpawnPos1", &CarSpawner::carSpawnPos1);
  r.field("carSpawnPos2", &CarSpawner::carSpawnPos2);
  r.field("carSpawnPos3", &CarSpawner::carSpawnPos3);
  r.field("carSpawnPos4", &CarSpawner::carSpawnPos4);
  r.field("carSpawnPos5", &CarSpawner::carSpawnPos5);
  r.field("objectPool", &CarSpawner::objectPool);
  r.field("carsPerWave", &CarSpawner::carsPerWave);
  r.field("carSpawnWait", &CarSpawner::carSpawnWait);
  r.field("carWaveWait", &CarSpawner::carWaveWait);
  r.field("lastSpawnPos", &CarSpawner::lastSpawnPos);
  r.field("candidates", &CarSpawner::candidates);
  r.field("Cam", &CarSpawner::Cam);
  r.property("spawning", [](const CarSpawner& s) { return s.spawning(); });
  r.op("Spawning", &CarSpawner::Spawning);
  r.op("Startspawn", &CarSpawner::Startspawn);
  r.op("SpawnNewCar", &CarSpawner::SpawnNewCar);
  r.op("RandomPosition", &CarSpawner::RandomPosition);
  r.op("truckORtankstate_Traffic", &CarSpawner::truckORtankstate_Traffic);
  r.op("NormalStattrafic", &CarSpawner::NormalStattrafic);
}

}  // namespace rk
