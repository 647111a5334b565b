#pragma once
// The app-wide objects that a normal boot leaves alive (the audio service, the ad service). Used when a run
// starts directly in a later scene.
namespace rk {
class Engine;
void CreatePersistentServices(Engine& engine);
}  // namespace rk
