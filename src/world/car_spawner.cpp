#include "world/car_spawner.h"

#include <array>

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
  if (instance == this) instance = nullptr;
}

void CarSpawner::Spawning() {
  if (spawning()) return;
  loop_ = StartCoroutine(SpawnLoop());
}

void CarSpawner::Startspawn() { Spawning(); }

bool CarSpawner::spawning() const { return loop_ && engine().scheduler().IsRunning(loop_); }

Routine CarSpawner::SpawnLoop() {
  co_await seconds(startSpawnWait);
  for (;;) {
    for (int i = 0; i < carsPerWave; ++i) {
      SpawnNewCar();
      carSpawnWait = RunSpeedWait(Random::Range(minCarSpawnWait, maxCarSpawnWait));
      co_await seconds(carSpawnWait);
    }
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

void CarSpawner::SpawnNewCar() {
  ObjectPool* pool = objectPool.get();
  if (!pool || pool->cars.empty()) return;

  // A uniform draw among the points that differ from the last one: no lane gets two spawns in a row, and
  // the draw ends even when the scene gave every point the same place.
  std::array<int, 5> others{};
  int count = 0;
  for (int i = 0; i < 5; ++i)
    if (SpawnPoint(i) != lastSpawnPos) others[static_cast<size_t>(count++)] = i;
  const glm::vec3 point =
      count > 0 ? SpawnPoint(others[static_cast<size_t>(Random::Range(0, count))]) : RandomPosition();

  GameObject* copy = pool->PoolObject(pool->cars);
  if (!copy) return;
  Transform& t = copy->transform();
  t.setPosition(point);
  MoveObject* m = copy->GetComponent<MoveObject>();
  if (m && m->Collectable)
    if (const GameObject* container = pool->CollectableContainer.get()) {
      glm::vec3 p = t.position();
      p.y = container->transform().position().y;
      t.setPosition(p);
    }
  // A knocked-away copy comes back with its collider off.
  if (Collider* c = m ? m->colider.get() : copy->GetComponent<Collider>()) c->setEnabled(true);
  lastSpawnPos = point;

  if (m) m->sameDirection = true;
  t.setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if ((point.z < 0.0f && !leftSameDirection) || (point.z > 0.0f && !rightSameDirection)) {
    if (m) m->sameDirection = false;
    t.setLocalRotation(EulerDegrees({0.0f, 180.0f, 0.0f}));
  }
}

void CarSpawner::truckORtankstate_Traffic() {
  minCarsPerWave = 80;
  maxCarsPerWave = 100;
  minCarSpawnWait = 0.1f;
  maxCarSpawnWait = 0.5f;
  minCarWaveWait = 0.0f;
  maxCarWaveWait = 0.0f;
}

void CarSpawner::NormalStattrafic() {
  minCarsPerWave = 30;
  maxCarsPerWave = 50;
  minCarSpawnWait = 0.85f;
  maxCarSpawnWait = 1.0f;
  minCarWaveWait = 0.0f;
  maxCarWaveWait = 0.0f;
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
