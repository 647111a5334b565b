#pragma once
// One builder per scene: creates the scene's objects, sets their fields and wires their buttons.
namespace rk {
class Engine;
void BuildBootScene(Engine& engine);
void BuildMenuScene(Engine& engine);
void BuildGarageScene(Engine& engine);
}  // namespace rk
