/*
 * Reduces the game state after a frame to one 64-bit number, which the recorder writes and the
 * player compares. The constructor picks the static fields once; Hash then feeds the scene, the
 * time, the objects and those fields into a byte-wise hash. The result depends on the order and
 * width of everything fed in, so a change to either makes existing recordings report a mismatch.
 */
#include "app/replay_hash.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace rk {
namespace {

// FNV-1a, 64 bits.
class Fnv {
 public:
  void Bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
  }
  void Text(std::string_view s) {
    Bytes(s.data(), s.size());
    // The length keeps neighbouring texts apart: "ab" then "c" must not hash like "a" then "bc".
    U64(s.size());
  }
  // Takes the bytes in memory order, so hashes agree only between machines of the same endianness.
  void U64(uint64_t v) { Bytes(&v, sizeof v); }
  void F32(float f) {
    // +0 and -0 are the same place.
    if (f == 0.0f) f = 0.0f;
    U64(std::bit_cast<uint32_t>(f));
  }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

void HashValue(Fnv& h, const Value& v) {
  // The type goes in first, so that false and the int 0, which both feed a zero below, still
  // differ.
  h.U64(v.index());
  switch (KindOf(v)) {
    case ValueKind::None:
      break;
    case ValueKind::Bool:
      h.U64(std::get<bool>(v));
      break;
    case ValueKind::Int:
      h.U64(static_cast<uint64_t>(static_cast<int64_t>(std::get<int>(v))));
      break;
    case ValueKind::Float:
      h.F32(std::get<float>(v));
      break;
    case ValueKind::String:
      h.Text(std::get<std::string>(v));
      break;
    case ValueKind::Vec3: {
      const auto& p = std::get<glm::vec3>(v);
      h.F32(p.x), h.F32(p.y), h.F32(p.z);
      break;
    }
    case ValueKind::Object: {
      // The name stands in for the object because its address changes from run to run.
      const GameObject* o = std::get<ObjectValue>(v).object;
      h.Text(o ? std::string_view(o->name) : std::string_view("null"));
      break;
    }
  }
}

}  // namespace

// Statics that describe the host rather than the game: the pads plugged in (a replay plugs none in; what
// they pressed is in the recording as input).
constexpr std::string_view kHostTypes[] = {"Gamepad"};

// Keeps pointers into the registry, so the types must be registered before this runs and their
// field lists must stay in place.
StateHasher::StateHasher() {
  for (const TypeInfo* type : Registry::All()) {
    if (std::find(std::begin(kHostTypes), std::end(kHostTypes), type->name) != std::end(kHostTypes)) continue;
    for (const FieldInfo& f : type->fields)
      if (f.is_static) statics_.push_back(&f);
  }
}

uint64_t StateHasher::Hash(const Engine& engine) const {
  Fnv h;
  h.U64(static_cast<uint64_t>(static_cast<int64_t>(SceneManager::ActiveSceneIndex())));
  h.U64(std::bit_cast<uint64_t>(Time::timeAsDouble));
  h.F32(Time::timeScale);
  for (const GameObject* o : engine.objects()) {
    if (!o->activeInHierarchy()) continue;
    h.Text(o->name);
    if (o->GetComponent<RectTransform>()) continue;
    const Transform& t = o->transform();
    const glm::vec3& p = t.localPosition();
    const glm::quat& q = t.localRotation();
    h.F32(p.x), h.F32(p.y), h.F32(p.z);
    h.F32(q.w), h.F32(q.x), h.F32(q.y), h.F32(q.z);
  }
  for (const FieldInfo* f : statics_) {
    h.Text(f->name);
    HashValue(h, f->get(nullptr));
  }
  return h.value();
}

}  // namespace rk
