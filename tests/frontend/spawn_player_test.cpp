// The gameplay scene's spawn point: the rickshaw chosen in the showroom, parked where the point stands.
#include "frontend/spawn_player.h"

#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/core/object_template.h"
#include "platform/store/progress_store.h"
#include "platform/vehicle/vehicle_fixture.h"

namespace rk::testing {
namespace {

// Point leaves a spawn point ready for the next Step: the stored choice is written before the
// component exists, and the three car builders are added before any step has run. All three build
// the same car, so a test tells them apart by name only.
class SpawnPlayerTest : public VehicleTest {
 protected:
  SpawnPlayer* Point(int stored) {
    ProgressPrefs::Get().SetInt("SelectedPlayer", stored);
    Engine::BuildScope scope(*engine);
    GameObject* o = engine->CreateObject("PlayerSpawn");
    o->transform().setPosition({3.0f, 0.9f, 4.0f});
    o->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    SpawnPlayer* spawn = o->AddComponent<SpawnPlayer>();
    for (const char* name : {"Tuktuk", "AutoRikshaw", "ERikshaw"})
      spawn->Player_Rikshaws.push_back({name, [](GameObject& root) { BuildCar(root); }});
    return spawn;
  }
};

TEST_F(SpawnPlayerTest, SpawnsTheSelectedRickshawParkedAtThePoint) {
  struct Case {
    int stored;
    int index;
    const char* name;
  };
  // The list has three entries, so valid indices run from 0 to 2. A stored 9 is past the end and
  // becomes 2, and a stored -3 becomes 0.
  for (const Case& c : {Case{1, 1, "AutoRikshaw(Clone)"}, Case{0, 0, "Tuktuk(Clone)"},
                        Case{9, 2, "ERikshaw(Clone)"}, Case{-3, 0, "Tuktuk(Clone)"}}) {
    SpawnPlayer* spawn = Point(c.stored);
    Step(1);
    EXPECT_EQ(spawn->selectedCarIndex, c.index) << c.stored;
    GameObject* car = spawn->player.get();
    ASSERT_NE(car, nullptr) << c.stored;
    EXPECT_EQ(car->name, c.name);
    EXPECT_EQ(car->transform().parent(), &spawn->transform());
    // The distance may be up to 0.05, not exactly zero, because a step has run since the point was
    // placed.
    EXPECT_NEAR(glm::distance(car->transform().position(), glm::vec3(3.0f, 0.9f, 4.0f)), 0.0f, 0.05f);
    Vehicle* vehicle = car->GetComponent<Vehicle>();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_NE(Vehicle::playerVehicle, vehicle) << "not the player's vehicle";
    EXPECT_FALSE(vehicle->controllable);
    EXPECT_FALSE(vehicle->running());
    // The car is a child of the point, so removing the point clears both before the next case
    // builds another in the same place.
    engine->DestroyImmediate(&spawn->gameObject());
  }
  ProgressPrefs::Get().DeleteKey("SelectedPlayer");
}

}  // namespace
}  // namespace rk::testing
