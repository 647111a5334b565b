/*
 * Simulates particles on the CPU. Awake fixes the capacity and seeds the generator, OnEnable joins
 * a shared list and may call Play, and Animate passes the frame's time to Simulate, which ages and
 * moves live particles before emitting new ones. New particles go through Emit, which enforces the
 * capacity; before Awake that is zero, so nothing is emitted. Emission can end while playing_
 * stays set until the last particle dies.
 */
#include "platform/fx/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk {
namespace {
constexpr float kGravity = 9.81f;  // units per second squared
constexpr float kPi = 3.14159265358979f;
constexpr int kMaxCapacity = 4096;
// Each effect draws from its own sequence, seeded in creation order: effects never disturb the game's
// seeded random numbers, and a run replays the same particles.
uint32_t g_next_seed = 0x9E3779B9u;
}  // namespace

// One xorshift step; its top 24 bits fit a float exactly, so the result is at least 0 and below 1.
float ParticleEffect::Random01() {
  uint32_t x = random_state_;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  random_state_ = x;
  return static_cast<float>(x >> 8) / static_cast<float>(1u << 24);
}

void ParticleEffect::Awake() {
  capacity_ = static_cast<size_t>(std::clamp(maxParticles, 0, kMaxCapacity));
  particles_.reserve(capacity_);
  g_next_seed = g_next_seed * 1664525u + 1013904223u;
  // Xorshift never leaves a zero state, so the lowest bit is forced on.
  random_state_ = g_next_seed | 1u;
}

void ParticleEffect::Play() {
  // A one-shot effect that has finished emitting but still has particles has playing_ set and
  // emitting_ clear, so it restarts here and keeps those particles.
  if (playing_ && emitting_) return;
  playing_ = true;
  emitting_ = true;
  cycle_time_ = 0.0f;
  emit_credit_ = 0.0f;
  Emit(burstCount);
}

void ParticleEffect::Stop() {
  playing_ = false;
  emitting_ = false;
}

void ParticleEffect::StopAndClear() {
  Stop();
  Clear();
}

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count && particles_.size() < capacity_; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
  // A direction inside the cone around the object's up axis, uniform over the cone's cap.
  const float half = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  // Drawing the cosine evenly gives equal areas of the cap equal chances. With spreadAngle 90 and
  // a draw of 0.5 it is 1 - 0.5 * (1 - 0) = 0.5, which is 60 degrees off the axis.
  const float cos_theta = 1.0f - Random01() * (1.0f - std::cos(half));
  const float sin_theta = std::sqrt(std::max(0.0f, 1.0f - cos_theta * cos_theta));
  const float phi = 2.0f * kPi * Random01();
  const glm::vec3 local_dir(sin_theta * std::cos(phi), cos_theta, sin_theta * std::sin(phi));
  Particle p;
  if (worldSpace) {
    p.position = transform().position();
    p.velocity = transform().rotation() * local_dir * startSpeed;
  } else {
    p.velocity = local_dir * startSpeed;
  }
  p.colour = startColour;
  p.size = startSize;
  p.lifetime = std::max(1e-3f, startLifetime);
  particles_.push_back(p);
}

void ParticleEffect::Simulate(float seconds) {
  if (seconds <= 0.0f) return;
  // Move and age the live particles; the dead are swapped out.
  const glm::vec3 gravity(0.0f, -kGravity * gravityModifier, 0.0f);
  // The index stays put after a removal, because the particle moved into the slot still has to be
  // aged in this step.
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    if (p.age >= p.lifetime) {
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += gravity * seconds;
    p.position += p.velocity * seconds;
    // Starting again from startColour keeps the fade from compounding from step to step.
    p.colour = startColour;
    if (fadeOut) p.colour.a *= 1.0f - p.age / p.lifetime;
    ++i;
  }
  if (emitting_) {
    const float cycle = std::max(1e-3f, duration);
    float left = seconds;
    // Emission up to the end of the cycle, then the next cycle (looping) or the end of emission.
    while (left > 0.0f && emitting_) {
      const float step = std::min(left, cycle - cycle_time_);
      emit_credit_ += std::max(0.0f, emissionRate) * step;
      // Whole particles are emitted and the fraction is carried over: at rate 10 with steps of
      // 0.25 s, the credit reaches 2.5, emits 2 and keeps 0.5, then reaches 3.0 and emits 3.
      const int n = static_cast<int>(emit_credit_);
      emit_credit_ -= static_cast<float>(n);
      Emit(n);
      cycle_time_ += step;
      left -= step;
      if (cycle_time_ < cycle) break;
      if (looping) {
        cycle_time_ = 0.0f;
        Emit(burstCount);
        // A long step skips whole cycles: with a 1 s cycle, 3.5 s from its start leaves 2.5 s
        // here, which becomes 0.5 s.
        if (left > cycle) left = std::fmod(left, cycle);
      } else {
        cycle_time_ = cycle;
        emitting_ = false;
      }
    }
  }
  if (!emitting_ && playing_ && particles_.empty()) playing_ = false;
}

uint64_t ParticleEffect::NextSerial() {
  static uint64_t next = 0;
  return ++next;
}

std::vector<ParticleEffect*>& ParticleEffect::LiveList() {
  // Room for a busy scene from the start, so more effects at once than ever before do not allocate.
  static std::vector<ParticleEffect*> live = [] {
    std::vector<ParticleEffect*> v;
    v.reserve(1024);
    return v;
  }();
  return live;
}

const std::vector<ParticleEffect*>& ParticleEffect::Live() { return LiveList(); }

void ParticleEffect::OnEnable() {
  if (live_slot_ < 0) {
    live_slot_ = static_cast<int32_t>(LiveList().size());
    LiveList().push_back(this);
  }
  if (playOnAwake) Play();
}

void ParticleEffect::OnDisable() {
  if (live_slot_ >= 0) {
    // The last one takes the leaving one's place.
    auto& v = LiveList();
    const auto i = static_cast<size_t>(live_slot_);
    v[i] = v.back();
    v.pop_back();
    // If the leaving effect was itself the last, its slot is gone after the pop and no index needs
    // correcting.
    if (i < v.size()) v[i]->live_slot_ = live_slot_;
    live_slot_ = -1;
  }
  StopAndClear();
}

void ParticleEffect::Animate() { Simulate(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

RK_REGISTER(ParticleEffect) {
  r.op("Play", &ParticleEffect::Play);
  r.op("Stop", &ParticleEffect::Stop);
  r.op("StopAndClear", &ParticleEffect::StopAndClear);
  r.op("Clear", &ParticleEffect::Clear);
  r.op("Emit", &ParticleEffect::Emit);
  r.field("duration", &ParticleEffect::duration);
  r.field("looping", &ParticleEffect::looping);
  r.field("playOnAwake", &ParticleEffect::playOnAwake);
  r.field("emissionRate", &ParticleEffect::emissionRate);
  r.field("burstCount", &ParticleEffect::burstCount);
  r.field("startLifetime", &ParticleEffect::startLifetime);
  r.field("startSpeed", &ParticleEffect::startSpeed);
  r.field("startSize", &ParticleEffect::startSize);
  r.field("fadeOut", &ParticleEffect::fadeOut);
  r.field("gravityModifier", &ParticleEffect::gravityModifier);
  r.field("spreadAngle", &ParticleEffect::spreadAngle);
  r.field("worldSpace", &ParticleEffect::worldSpace);
  r.field("unscaledTime", &ParticleEffect::unscaledTime);
  r.field("maxParticles", &ParticleEffect::maxParticles);
  r.property("isPlaying", [](const ParticleEffect& e) { return e.isPlaying(); });
  r.property("isEmitting", [](const ParticleEffect& e) { return e.isEmitting(); });
  r.property("particleCount", [](const ParticleEffect& e) { return e.particleCount(); });
}

}  // namespace rk
