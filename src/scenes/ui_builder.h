#pragma once
// Small helpers the scene builders use to lay out UI in the 1280 x 720 reference space.
#include <glm/vec2.hpp>
#include <string>

#include "platform/ui/rgba.h"

namespace rk {

class Engine;
class GameObject;
class Button;
class Text;
class Image;
class Slider;

namespace ui {

// A canvas root covering the whole screen.
GameObject* Canvas(Engine& e, const std::string& name, int sort_order = 0);
// A panel that fills its parent, with a background colour (alpha 0 for none).
GameObject* FullPanel(GameObject* parent, const std::string& name, Rgba color);
// An element anchored at `anchor` (0..1 of the parent), placed at `pos` from it, of `size` (reference units).
GameObject* Box(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                Rgba color, const std::string& sprite = {});
Text* Label(GameObject* parent, const std::string& name, const std::string& text, glm::vec2 anchor,
            glm::vec2 pos, glm::vec2 size, int font_size, Rgba color);
// A button with a centred label; the caller binds onClick.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                   glm::vec2 pos, glm::vec2 size, Rgba color, Rgba label_color = Rgba::White());
Slider* MakeSlider(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size);

}  // namespace ui
}  // namespace rk
