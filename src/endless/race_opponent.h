#pragma once
// The race opponent as the player's side sees it: the object tagged "AI", reached through the registered
// members of its components, so this side does not depend on the opponent's code.
namespace rk {
class Engine;
// Sets a bool field of the opponent's first component that has it; nothing without an opponent.
void SetOpponentFlag(Engine& engine, const char* field, bool value);
}  // namespace rk
