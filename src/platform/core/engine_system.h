#pragma once
// A subsystem of the engine that takes part in the frame (physics, input, UI, audio, rendering).
// The host creates and installs them; the engine calls them at fixed points of the frame.

namespace rk {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Input phase: before any game code of the frame.
  virtual void BeginFrame() {}
  // After the FixedUpdate of one fixed step: physics steps and delivers its contacts here.
  virtual void FixedStep(float dt) {}
  // After deferred destroys and scene loads, before rendering.
  virtual void EndFrame() {}
  // The active scene changed (the new scene has been built).
  virtual void SceneLoaded() {}
};

}  // namespace rk
