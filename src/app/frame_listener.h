#pragma once
// Host-side code that watches or drives the game from outside it, around every frame of a GameApp: the
// replay recorder and player, soak checks. Listeners are not game components: they never run inside the
// frame, and they stay attached across a restart of the app (Stop, then Start).
namespace rk {

class GameApp;

class FrameListener {
 public:
  virtual ~FrameListener() = default;
  // The store is open and nothing of the first scene exists yet (every Start).
  virtual void BeforeFirstScene(GameApp&) {}
  // Before each frame; input queued here is applied in this frame's input phase.
  virtual void BeforeFrame(GameApp&, double /*real_dt*/) {}
  // After each frame (its input, updates, destroys and scene loads are done).
  virtual void AfterFrame(GameApp&, double /*real_dt*/) {}
  // At Stop, while the store and the scenes still exist.
  virtual void BeforeStop(GameApp&) {}
};

}  // namespace rk
