/*
 * Registers the text properties by name, on top of those inherited from Graphic.
 */
#include "platform/ui/text.h"

#include "platform/core/registry.h"

namespace rk {

RK_REGISTER(Text) {
  r.base<Graphic>();
  r.field("text", &Text::text);
  r.field("fontSize", &Text::fontSize);
  r.field("alignment", &Text::alignment);
  r.field("bold", &Text::bold);
}

}  // namespace rk
