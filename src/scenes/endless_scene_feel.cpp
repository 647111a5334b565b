/*
 * Turns changes in the run's counters into short effects, each driven by an age that grows per
 * frame. HitFeedback watches the coin count, and a drop restarts one age shared by the number, the
 * red tint and the camera shake, each scaled to its own length. FadeIn keeps a separate age on
 * unscaled time, so it still runs while the game is paused. BuildHitFeedback makes the canvas and
 * connects the parts that HitFeedback then animates.
 */
#include "scenes/endless_scene_feel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "endless/endless_manager.h"
#include "platform/audio/engine_tone.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "scenes/ui_builder.h"
#include "world/scroll_texture.h"

namespace rk {

void HitFeedback::Start() {
  last_coins_ = Endlessgameplaymanger::coins;
  // The shake writes this rest position plus an offset, so offsets never add up over frames or
  // repeated hits.
  if (GameObject* s = shaken.get()) shake_rest_ = s->transform().localPosition();
  if (Text* t = label.get()) t->gameObject().SetActive(false);
  if (Image* f = flash.get()) f->gameObject().SetActive(false);
}

void HitFeedback::Show(int coins) {
  if (coins <= 0) return;
  // A hit during an earlier one restarts all three effects, and its number replaces the old one
  // instead of adding to it.
  age_ = 0.0f;
  if (Text* t = label.get()) {
    t->text = "-" + std::to_string(coins);
    t->gameObject().SetActive(true);
  }
  if (Image* f = flash.get()) f->gameObject().SetActive(true);
}

void HitFeedback::Update() {
  // A drop of the run's coins while the run is on is a hit that cost them.
  const float coins = Endlessgameplaymanger::coins;
  // Coins are a float, so a change of half a coin or less is ignored; a fall from 40 to 25 shows
  // "-15".
  if (coins < last_coins_ - 0.5f && !Endlessgameplaymanger::gameOver && !Endlessgameplaymanger::count)
    Show(static_cast<int>(std::lround(last_coins_ - coins)));
  // Updated even when the run is over or counting, so a drop in those states is not reported later
  // as a hit.
  last_coins_ = coins;
  if (age_ < 0.0f) return;
  age_ += Time::deltaTime;

  if (Text* t = label.get()) {
    // The lower bound avoids a division by zero when the duration is set to 0.
    const float k = std::clamp(age_ / std::max(floatSeconds, 1e-3f), 0.0f, 1.0f);
    const Camera* cam = camera.get();
    const GameObject* from = target.get();
    if (cam && from) {
      const glm::vec3 s =
          cam->WorldToScreenPoint(from->transform().position() + glm::vec3(0, startHeight, 0));
      const glm::vec2 at = PixelsToReference({s.x, s.y});
      if (auto* rt = t->GetComponent<RectTransform>()) rt->anchoredPosition = {at.x, at.y + floatRise * k};
    }
    Rgba c = t->color;
    // The number stays readable for most of its rise: halfway through, alpha is still 0.75.
    c.a = 1.0f - k * k;
    t->color = c;
    if (k >= 1.0f) t->gameObject().SetActive(false);
  }
  if (Image* f = flash.get()) {
    const float k = std::clamp(age_ / std::max(flashSeconds, 1e-3f), 0.0f, 1.0f);
    Rgba c = f->color;
    c.a = flashAlpha * (1.0f - k);
    f->color = c;
    if (k >= 1.0f) f->gameObject().SetActive(false);
  }
  if (GameObject* s = shaken.get()) {
    const float k = std::clamp(age_ / std::max(shakeSeconds, 1e-3f), 0.0f, 1.0f);
    // A quick wobble (about 9 Hz across, 7 Hz up) that dies away; no random draw, so runs replay alike.
    const float amp = shakeMetres * (1.0f - k);
    s->transform().setLocalPosition(
        shake_rest_ + glm::vec3(std::sin(age_ * 57.0f) * amp, std::sin(age_ * 44.0f) * amp, 0.0f));
  }
  // By now every k above has reached 1, so the label and tint are hidden and the camera is back at
  // rest before the age goes idle.
  if (age_ >= std::max({floatSeconds, flashSeconds, shakeSeconds})) age_ = -1.0f;
}

void RunEngineTone::Update() {
  if (EngineTone* t = tone.get()) t->SetSpeed(ScrollTexture::scrollSpeed);
}

void FadeIn::OnEnable() {
  age_ = 0.0f;
  CanvasGroup* g = GetComponent<CanvasGroup>();
  if (!g) g = gameObject().AddComponent<CanvasGroup>();
  g->alpha = startAlpha;
}

void FadeIn::Update() {
  CanvasGroup* g = GetComponent<CanvasGroup>();
  if (!g || g->alpha >= 1.0f) return;
  age_ += Time::unscaledDeltaTime;
  // With the defaults the fade spans 0.55 s after the hold; at 0.625 s k is 0.5 and alpha 0.525. A
  // hold as long as `seconds` or longer gives a near-instant jump to full alpha.
  const float span = std::max(seconds - holdSeconds, 1e-3f);
  const float k = std::clamp((age_ - holdSeconds) / span, 0.0f, 1.0f);
  g->alpha = startAlpha + (1.0f - startAlpha) * k * k * (3.0f - 2.0f * k);
}

RK_REGISTER(HitFeedback) {
  r.field("floatSeconds", &HitFeedback::floatSeconds);
  r.field("flashSeconds", &HitFeedback::flashSeconds);
  r.field("shakeSeconds", &HitFeedback::shakeSeconds);
  r.op("Show", &HitFeedback::Show);
}

RK_REGISTER(FadeIn) {
  r.field("seconds", &FadeIn::seconds);
  r.field("holdSeconds", &FadeIn::holdSeconds);
}

HitFeedback* BuildHitFeedback(Engine& e, GameObject* target, Camera* camera) {
  GameObject* canvas = ui::Canvas(e, "HitFeedbackCanvas", 5);
  // Shown only during a flash, which sets its alpha.
  GameObject* flash = ui::FullPanel(canvas, "HitFlash", Rgba::FromBytes(220, 40, 30, 0));
  Image* tint = flash->AddComponent<Image>();
  tint->color = Rgba::FromBytes(220, 40, 30, 0);
  // The tint covers the whole screen and would otherwise catch presses meant for the controls.
  tint->raycastTarget = false;
  Text* label = ui::Label(canvas, "HitCoinsLost", "-15", {0.0f, 0.0f}, {0, 0}, {240, 80}, 56,
                          Rgba::FromBytes(255, 70, 50));
  label->bold = true;
  label->raycastTarget = false;
  HitFeedback* hit = canvas->AddComponent<HitFeedback>();
  hit->label = label;
  hit->flash = tint;
  hit->target = target;
  hit->camera = camera;
  // Without a camera, `shaken` stays empty and Update skips both the shake and the placing of the
  // number.
  if (camera) hit->shaken = &camera->gameObject();
  return hit;
}

}  // namespace rk
