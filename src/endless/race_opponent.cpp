/*
 * Looks the tagged object up afresh on each call and writes the flag by its registered name, so a
 * missing object or field simply changes nothing.
 */
#include "endless/race_opponent.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/tags.h"

namespace rk {

void SetOpponentFlag(Engine& engine, const char* field, bool value) {
  GameObject* opponent = engine.FindWithTag(tags::kAI);
  if (!opponent) return;
  for (const auto& c : opponent->components()) {
    const TypeInfo* type = Registry::Of(*c);
    if (type && type->FindField(field)) {
      Registry::Set(c.get(), *type, field, Value{value});
      return;
    }
  }
}

}  // namespace rk
