#pragma once
// The tags objects carry in the game's scenes, named once. Game code compares and finds by these
// (`CompareTag(tags::kTraffic)`, `FindGameObjectsWithTag(tags::kTraffic, out)`); the scene builders set them.
// The engine itself reads only kUntagged (every new object) and kMainCamera (Camera::main).

namespace rk::tags {

inline constexpr char kUntagged[] = "Untagged";
inline constexpr char kMainCamera[] = "MainCamera";
inline constexpr char kPlayer[] = "Player";              // the player's rickshaw
inline constexpr char kAI[] = "AI";                      // the race opponent
inline constexpr char kTraffic[] = "Traffic";            // pooled vehicles and pickups on the road
inline constexpr char kConstruction[] = "Construction";  // road works that block a lane
inline constexpr char kTrain[] = "Train";                // the train at a crossing
inline constexpr char kRoadAnimater[] = "RoadAnimater";  // a road junction (the race's finish is the first)
inline constexpr char kRoadDisabler[] = "RoadDisabler";  // a road trigger kept for the road pieces; no effect
inline constexpr char kRoadside[] = "Roadside";          // roadside scenery
inline constexpr char kSit[] = "Sit";                    // a passenger's seat on the rickshaw
inline constexpr char kCylinder[] = "cylinder";          // a thrown gas cylinder
inline constexpr char kLetter[] = "letter";              // a collectable letter
inline constexpr char kBullet[] = "Bullet";              // a tank's shell

}  // namespace rk::tags
