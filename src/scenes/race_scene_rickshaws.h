#pragma once
// The race's rickshaws in the three looks of the showroom (RickShawsID order: the tuk-tuk yellow under a
// black hood, the auto-rickshaw green under a yellow one, the e-rickshaw white under blue).
#include <functional>
#include <glm/vec3.hpp>

#include "platform/core/object_template.h"

namespace rk {

class GameObject;
struct RaceOpponentData;

// The player's rickshaw of `look`: built by `player` (the scene's rickshaw and its wiring), painted, with
// its seat. Copies are named after the look ("Tuktuk(Clone)").
ObjectTemplate PlayerRickshawTemplate(int look, std::function<void(GameObject& root)> player);
// The opponent of `look`, tagged "AI", with AIRikshawControl and AIControler ("TuktukAI(Clone)").
ObjectTemplate OpponentRickshawTemplate(int look, const RaceOpponentData& data);
// A standing model of `look` for the cut-scenes, under `parent`.
GameObject* RickshawModel(GameObject* parent, int look);
// Where a passenger sits, relative to the rickshaw's root.
glm::vec3 RickshawSeat();
// Paints the rickshaw body under `root` in `look`.
void PaintRickshaw(GameObject& root, int look);

}  // namespace rk
