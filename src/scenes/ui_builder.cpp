/*
 * Creates UI objects in code. Canvas makes a root; the other helpers add an object with a
 * RectTransform under the given parent. MakeButton and MakeSlider start from a Box and add
 * children to it. The object or its main component is returned, so the caller can set further
 * fields or bind events.
 */
#include "scenes/ui_builder.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace rk::ui {

GameObject* Canvas(Engine& e, const std::string& name, int sort_order) {
  GameObject* o = e.CreateObject(name);
  // The rk:: prefix is needed because inside this namespace Canvas names this function, not the
  // component.
  o->AddComponent<rk::Canvas>()->sortingOrder = sort_order;
  return o;
}

GameObject* FullPanel(GameObject* parent, const std::string& name, Rgba color) {
  GameObject* o = parent->engine().CreateObject(name, &parent->transform());
  o->AddComponent<RectTransform>()->SetStretch();
  // With alpha 0 no Image is added at all, and the panel only positions its children.
  if (color.a > 0.0f) o->AddComponent<Image>()->color = color;
  return o;
}

GameObject* Box(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
                Rgba color, const std::string& sprite) {
  GameObject* o = parent->engine().CreateObject(name, &parent->transform());
  o->AddComponent<RectTransform>()->SetFixed(anchor, pos, size);
  Image* img = o->AddComponent<Image>();
  img->color = color;
  img->sprite = sprite;
  return o;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, glm::vec2 anchor,
            glm::vec2 pos, glm::vec2 size, int font_size, Rgba color) {
  GameObject* o = parent->engine().CreateObject(name, &parent->transform());
  o->AddComponent<RectTransform>()->SetFixed(anchor, pos, size);
  Text* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = font_size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
  // Text is left out of raycasts so that it does not catch presses meant for the element under it.
  t->raycastTarget = false;
  return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label, glm::vec2 anchor,
                   glm::vec2 pos, glm::vec2 size, Rgba color, Rgba label_color) {
  GameObject* o = Box(parent, name, anchor, pos, size, color, "rounded");
  Button* b = o->AddComponent<Button>();
  GameObject* text = o->engine().CreateObject("Text", &o->transform());
  text->AddComponent<RectTransform>()->SetStretch();
  Text* t = text->AddComponent<Text>();
  t->text = label;
  // The label scales with the button's height and the cast drops the fraction: a height of 50
  // gives 22.5, so size 22.
  t->fontSize = static_cast<int>(size.y * 0.45f);
  t->color = label_color;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  return b;
}

Slider* MakeSlider(GameObject* parent, const std::string& name, glm::vec2 anchor, glm::vec2 pos,
                   glm::vec2 size) {
  GameObject* o = Box(parent, name, anchor, pos, size, Rgba::FromBytes(60, 60, 70), "rounded");
  GameObject* fill = o->engine().CreateObject("Fill", &o->transform());
  RectTransform* fill_rect = fill->AddComponent<RectTransform>();
  fill_rect->SetStretch();
  Image* fill_img = fill->AddComponent<Image>();
  fill_img->color = Rgba::FromBytes(250, 190, 40);
  fill_img->sprite = "rounded";
  // Neither child takes raycasts, which leaves presses to the box that carries the Slider.
  fill_img->raycastTarget = false;
  GameObject* handle = o->engine().CreateObject("Handle", &o->transform());
  RectTransform* handle_rect = handle->AddComponent<RectTransform>();
  // The handle is a square 1.4 times the bar's height, so a bar 20 high gets one of 28 by 28,
  // anchored at the middle of the left edge.
  handle_rect->SetFixed({0.0f, 0.5f}, {0.0f, 0.0f}, {size.y * 1.4f, size.y * 1.4f});
  Image* handle_img = handle->AddComponent<Image>();
  handle_img->sprite = "circle";
  handle_img->raycastTarget = false;
  Slider* s = o->AddComponent<Slider>();
  s->fillRect = fill_rect;
  s->handleRect = handle_rect;
  return s;
}

}  // namespace rk::ui
