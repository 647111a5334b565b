// What is drawn and heard: the interpolated pose at 60 Hz, the follow camera, the engine sound's pitch.
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_fixture.h"

namespace rk::testing {
namespace {

using VehicleView = VehicleTest;

// Shorter than the 0.02 s physics step, so some frames run no step and interpolation becomes
// visible.
constexpr double kFrame60 = 1.0 / 60.0;

TEST_F(VehicleView, TheDrawnPoseMovesEveryFrameAt60HzWhileTheBodyMovesInSteps) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  car->throttle = 1.0f;
  Step(100);
  // The per-frame bounds below depend on this speed: 3 m/s covers 0.05 m in a 60 Hz frame, just
  // above the 0.04 required.
  ASSERT_GT(car->forwardSpeed(), 3.0f);
  float last_drawn = car->drawPosition().z;
  float last_body = car->transform().position().z;
  int body_stood_still = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine->Frame(kFrame60);
    const float body = car->transform().position().z;
    const float drawn = car->drawPosition().z;
    // Exact equality is intended: without a physics step the body's position is not touched.
    if (body == last_body) ++body_stood_still;
    // At about 4+ m/s a 60 Hz frame advances ~0.07 m or more; the drawn car never stalls nor jumps a step.
    EXPECT_GT(drawn - last_drawn, 0.04f) << "frame " << frame;
    EXPECT_LT(drawn - last_drawn, 0.5f) << "frame " << frame;
    // The drawn car trails the body, so it may reach the latest step but not pass it.
    EXPECT_LE(drawn, body + 1e-4f) << "drawn between the last two steps";
    last_drawn = drawn;
    last_body = body;
  }
  // Sixty frames last 1 s, which is 50 steps and leaves 10 frames without one; 9 allows for
  // rounding at either end.
  EXPECT_GE(body_stood_still, 9) << "50 steps over 60 frames: one frame in six has no step";
}

TEST_F(VehicleView, TheVisualFollowsTheDrawnPoseAndATeleportSnaps) {
  Vehicle* car = SettledCar();
  GameObject* visual = engine->CreateObject("Body");
  // The visual is a separate object, not a child of the car, so it moves only because the vehicle
  // places it.
  car->visual = visual;
  engine->Frame(kFrame60);
  EXPECT_EQ(visual->transform().position(), car->drawPosition());
  car->transform().setPosition({40, 1, 40});
  // With the frame before it this makes about 0.0177 s, short of a 0.02 s step. Interpolating from
  // the old pose would draw the car somewhere on the way to the new place.
  engine->Frame(0.001);  // no physics step this frame
  EXPECT_EQ(car->drawPosition(), car->transform().position());
  EXPECT_EQ(visual->transform().position(), glm::vec3(40, 1, 40));
}

TEST_F(VehicleView, TheCameraStandsBehindAtItsDistanceAndEasesToANewOne) {
  Vehicle* car = SettledCar();
  car->StartEngine();
  car->throttle = 0.5f;
  car->steer = 0.5f;
  GameObject* cam_object = engine->CreateObject("VehicleCamera");
  auto* cam = cam_object->AddComponent<VehicleCamera>();
  cam->target = &car->gameObject();
  Step(1);
  // Horizontal distance to the drawn car, ignoring height. It is worked out anew on each call, so
  // it follows the camera as frames run.
  const auto ground_distance = [&] {
    const glm::vec3 d = cam_object->transform().position() - car->drawPosition();
    return std::hypot(d.x, d.z);
  };
  // The first frame puts the camera straight at its default distance; only later changes are
  // eased.
  EXPECT_NEAR(ground_distance(), 8.76f, 0.01f);
  EXPECT_NEAR(cam_object->transform().position().y - car->drawPosition().y, cam->height, 0.01f);
  // Looking towards the car.
  const glm::vec3 to_car = glm::normalize(car->drawPosition() - cam_object->transform().position());
  EXPECT_GT(glm::dot(cam_object->transform().forward(), to_car), 0.95f);

  // Straightening the wheel lets the heading settle, so the check from behind at the end is
  // meaningful.
  car->steer = 0.0f;
  cam->distance = 17.0f;
  // After 0.5 s the camera must be on its way from 8.76 to 17 but not there yet; the 6 s below let
  // it arrive.
  Step(25);
  EXPECT_GT(ground_distance(), 10.0f);
  EXPECT_LT(ground_distance(), 17.0f);
  Step(300);
  EXPECT_NEAR(ground_distance(), 17.0f, 0.3f);
  // Behind: the camera lies against the car's heading.
  const glm::vec3 back = cam_object->transform().position() - car->drawPosition();
  // A dot product of -1 is directly behind the car; -0.95 allows about 18 degrees to either side.
  EXPECT_LT(glm::dot(glm::normalize(glm::vec3(back.x, 0, back.z)), car->transform().forward()), -0.95f);
}

TEST_F(VehicleView, TheCameraFollowsThePlayersVehicleWithoutATarget) {
  // Placed at x = 30 so that a camera that found no car could not pass by standing near the
  // origin.
  Vehicle* car = SettledCar({30, 0.9f, 0});
  Vehicle::playerVehicle = car;
  auto* cam = engine->CreateObject("Cam")->AddComponent<VehicleCamera>();
  Step(1);
  EXPECT_NEAR(cam->transform().position().x, 30.0f, 0.01f);
  // The car faces +z, so behind it means a smaller z.
  EXPECT_NEAR(cam->transform().position().z, car->transform().position().z - 8.76f, 0.05f);
}

TEST_F(VehicleView, TheEngineSoundPlaysWhileRunningWithAPitchThatFollowsTheSpeed) {
  AudioClip clip;
  clip.name = "engine";
  clip.length = 1.0f;
  Vehicle* car = SettledCar();
  auto* sound = car->gameObject().AddComponent<AudioSource>();
  // Keeps the source silent until the engine starts it, which the first check relies on.
  sound->playOnAwake = false;
  sound->clip = &clip;
  car->engineSound = sound;
  EXPECT_FALSE(sound->isPlaying());
  car->StartEngine();
  // No frame runs in between: StartEngine starts the sound itself, and StopEngine below stops it
  // just as directly.
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop);
  Step(1);
  EXPECT_NEAR(sound->pitch, car->idlePitch, 1e-3);
  car->throttle = 1.0f;
  Step(600);
  // After 12 s at full throttle the pitch must have covered over 80% of its range: between pitches
  // of 1 and 2, that would mean above 1.8.
  EXPECT_GT(sound->pitch, car->idlePitch + 0.8f * (car->topPitch - car->idlePitch));
  EXPECT_LE(sound->pitch, car->topPitch + 1e-3f);
  car->StopEngine();
  EXPECT_FALSE(sound->isPlaying());
}

}  // namespace
}  // namespace rk::testing
