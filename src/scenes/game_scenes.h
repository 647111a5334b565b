#pragma once
// The composition root: registers every scene of the game with its builder.
namespace rk {
class Engine;
// Registers the scenes by build index and name on the current engine.
void RegisterGameScenes(Engine& engine);
}  // namespace rk
