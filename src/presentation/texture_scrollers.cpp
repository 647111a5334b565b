/*
 * Both components compute the offset afresh from total game time instead of adding a step per
 * frame, so frame length has no influence: at 4 s and 0.75 repeats per second the offset is 3.
 * `Start` fills in a missing renderer before `Update` uses it.
 */
#include "presentation/texture_scrollers.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"
#include "world/scroll_texture.h"

namespace rk {

void MoveTexture::Start() {
  if (!rend) rend = GetComponent<MeshRenderer>();
}

void MoveTexture::Update() {
  if (MeshRenderer* r = rend.get()) r->SetTextureOffset(Time::time * scrollSpeed, 0.0f);
}

void Offsetmove::Start() {
  if (!rend) rend = GetComponent<MeshRenderer>();
}

void Offsetmove::Update() {
  offset = Time::time * (defaultspeed ? defaultspeedval : ScrollTexture::scrollSpeed);
  const MeshRenderer* r = rend.get();
  // A negative number would pass the size test below and turn into a huge index in the cast.
  if (!r || materialno < 0) return;
  materials_.clear();  // kept between frames, so the scroll allocates nothing
  r->gameObject().GetComponents(materials_);
  if (materialno < static_cast<int>(materials_.size()))
    materials_[static_cast<size_t>(materialno)]->SetTextureOffset(0.0f, offset);
}

RK_REGISTER(MoveTexture) {
  r.field("scrollSpeed", &MoveTexture::scrollSpeed);
  r.field("rend", &MoveTexture::rend);
}
RK_REGISTER(Offsetmove) {
  r.field("rend", &Offsetmove::rend);
  r.field("materialno", &Offsetmove::materialno);
  r.field("defaultspeed", &Offsetmove::defaultspeed);
  r.field("defaultspeedval", &Offsetmove::defaultspeedval);
  r.field("offset", &Offsetmove::offset);
}

}  // namespace rk
