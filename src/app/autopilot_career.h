#pragma once
// The career autopilot: drives the open map (scene 2) as a player would, through the same controls. The
// host ticks it before each frame; it is not a game component and never writes game state. It reads the
// world — the active leg of the level's guidance (the route points of the MinimapNavigation on the fuel,
// pick-up, drop or repair path), the leg's stop volume, the traffic lights, the rickshaw's pose and speed —
// and acts only by holding and lifting the driving view's hold buttons (GasButton, BrakeButton, LeftButton,
// RightButton) and by clicking buttons by name (StartEngineButton, the skip, resume, rating, fuel and
// end-panel buttons), like a finger would.
//
// Driving: keeps to the left lane of the guidance route (the lane of the leg's stop on its last metres),
// steering towards a point a little ahead on that lane; slows for the route's turns and rolls into the stop
// volume slowly, where the game itself stops the rickshaw. It waits before the stop line of a red light
// (stops at amber when it comfortably can), unless `obeyLights` is off (then it drives through and is
// fined); keeps a gap behind the map's traffic in its lane and gives way to crossing traffic. The route
// points of a level's legs are taken when the level starts, before the guidance moves its first point
// along with the rickshaw. It follows whatever route the guidance draws, so it drives any level of the
// map. When recording a replay, its holds are written into the recording as the scenario commands
// `hold NAME` / `release NAME`.
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "app/frame_listener.h"
#include "platform/core/game_object.h"

namespace rk {

class GameApp;
class EventTrigger;
class LevelHandler;
class MapTrafficCar;
class TrafficSignal;
class Vehicle;

struct CareerAutopilotSettings {
  bool obeyLights = true;           // false: red lights are driven through (fines)
  bool playOn = true;               // Next after a completed level, Restart after a failed one
  float cruiseSpeed = 10.0f;        // m/s on a straight (the rickshaw's top speed is 16)
  float cornerSpeed = 4.5f;         // m/s through a turn of the route
  float stopSpeed = 3.0f;           // m/s rolling into a stop's volume
  float braking = 2.5f;             // m/s² planned when slowing down (the brakes give about 6)
  float laneOffset = 2.0f;          // m left of the centre line: the middle of the left lane
  float lookAhead = 5.0f;           // m to the steering point at standstill ...
  float lookAheadPerSpeed = 0.45f;  // ... plus this many seconds of the speed
  float steerDeadband = 2.0f;       // degrees of heading error left alone
  float stopLineMargin = 1.5f;      // m between the rickshaw's nose and a red light's stop line
  int stars = 5;                    // stars given when the rating prompt asks
  int panelDwellFrames = 20;        // frames a panel is left on screen before its button is pressed
  int clickCooldownFrames = 12;     // frames between two clicks, so the first has taken effect
};

class CareerAutopilot : public FrameListener {
 public:
  explicit CareerAutopilot(CareerAutopilotSettings settings = {});

  // Looks at the state the last frame left and sets this frame's holds and clicks.
  void BeforeFrame(GameApp& app, double real_dt) override;

  struct Counters {
    uint64_t clicks = 0;
    uint64_t holdChanges = 0;  // hold buttons pressed or lifted
    uint64_t legs = 0;         // guidance legs taken up
    uint64_t drivingFrames = 0;
    uint64_t lightWaitFrames = 0;  // frames held before a red light
    uint64_t recoveries = 0;       // backing off after being stuck
  };
  const Counters& counters() const { return counters_; }
  const CareerAutopilotSettings& settings() const { return settings_; }

 private:
  struct Wanted {
    bool gas = false, brake = false, left = false, right = false;
  };
  bool HandlePanels(GameApp& app);
  bool ClickWhenReady(GameApp& app, const char* button);
  void Drive(Vehicle& vehicle, Wanted& want);
  void Snapshot();
  bool TakeLeg();
  void Track(const glm::vec3& at);
  glm::vec3 PointAt(float s, float offset) const;  // on the lane, `s` metres along the leg
  float LaneOffsetAt(float s) const;
  float SpeedLimit(const Vehicle& vehicle);
  bool Locate(const glm::vec3& p, float side, float& s, glm::vec3& dir, int from, int to) const;
  void FindLights();
  float RedLightLimit(float speed, float limit);
  float TrafficLimit(const glm::vec3& at, const glm::vec3& forward, float speed, float limit);
  void Apply(GameApp& app, const Wanted& want);
  bool SetHold(GameApp& app, int button, bool want);

  CareerAutopilotSettings settings_;
  Counters counters_;
  // The leg being driven: its guidance object, its goal volume, the route points (ground level) with the
  // metres along the route at each, and where the rickshaw is along it.
  Ref<GameObject> leg_, goal_;
  Ref<LevelHandler> route_;
  std::array<Ref<EventTrigger>, 4> holdControls_;    // gas, brake, left, right
  std::array<std::vector<glm::vec3>, 4> legPoints_;  // per leg: fuel, pick-up, drop, repair
  std::vector<glm::vec3> points_;
  std::vector<float> along_;
  int segment_ = 0;
  float at_ = 0.0f;
  float goal_offset_ = 0.0f;
  float last_error_ = 0.0f;  // degrees, the heading error of the last frame  // m left of the route's end
                             // where the goal volume stands
  bool tracked_ = false;
  int stuck_frames_ = 0, backing_frames_ = 0;
  int cooldown_ = 0;
  const char* dwell_button_ = nullptr;
  int dwell_frames_ = 0;
  bool rated_star_ = false;
  int fuel_video_tries_ = 0;
  // The leg's lights (found when the leg is taken up): the volume, its signal and axis (none: red while
  // the volume is on), metres along the leg, half its depth.
  struct LegLight {
    Ref<GameObject> volume;
    Ref<TrafficSignal> signal;
    int axis = 0;
    float along = 0.0f, halfDepth = 1.0f;
  };
  std::vector<LegLight> lights_;
  std::vector<Ref<MapTrafficCar>> cars_;  // the map's traffic
  // Scratch, kept so a tick does not allocate.
  std::vector<GameObject*> found_;
  std::vector<TrafficSignal*> signals_;
  std::vector<MapTrafficCar*> mapCars_;
};

}  // namespace rk
