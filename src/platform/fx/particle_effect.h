#pragma once
// A particle effect: emits particles from its object into a fixed-capacity buffer and moves them in game
// time, so that a renderer can draw them as billboards (positions, colours, sizes). Effects are played and
// stopped by game code (a boost trail, a crash blast, a pickup flash).
//
// Play starts emission (a stopped effect starts its cycle again; a playing one is left alone). Stop ends
// emission and lets the live particles run out; Clear removes them. A non-looping effect emits for
// `duration` seconds and stops playing once its last particle has died. Disabling the effect (or its
// object) stops and clears it; with playOnAwake it plays again from the start when enabled.
#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <span>
#include <vector>

#include "platform/core/component.h"

namespace rk {

struct Particle {
  glm::vec3 position{0.0f};  // world units: world space when the effect simulates in world space, else local
  glm::vec3 velocity{0.0f};  // units per second, in the same space
  glm::vec4 colour{1.0f};
  float size = 1.0f;      // world units across
  float age = 0.0f;       // seconds
  float lifetime = 1.0f;  // seconds
};

class ParticleEffect : public Component {
 public:
  float duration = 1.0f;  // seconds of one emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float emissionRate = 10.0f;  // particles per second while emitting
  int burstCount = 0;          // particles emitted at once at the start of each cycle
  float startLifetime = 1.0f;  // seconds
  float startSpeed = 2.0f;     // units per second
  float startSize = 0.2f;      // units
  glm::vec4 startColour{1.0f};
  bool fadeOut = true;           // alpha falls to 0 over a particle's life
  float gravityModifier = 0.0f;  // times 9.81 units/s² downwards
  float spreadAngle = 25.0f;     // degrees: particles leave within this cone around the object's up axis
  bool worldSpace = true;        // particles stay where they were emitted when the object moves
  bool unscaledTime = false;     // true: runs while the game is paused
  int maxParticles = 64;         // buffer capacity, fixed when the effect wakes

  void Play();
  void Stop();
  void StopAndClear();
  void Clear();
  // Emits `count` particles now (within the capacity).
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  std::span<const Particle> particles() const { return particles_; }
  float time() const { return cycle_time_; }  // seconds into the current cycle

  // Advances the simulation by `seconds` (what the animation phase does with the frame time).
  void Simulate(float seconds);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Animate() override;

  // The effects that are active and enabled, for the renderer (no walk over the scene's objects).
  static const std::vector<ParticleEffect*>& Live();
  uint64_t creationOrder() const { return serial_; }

 private:
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;  // live particles; capacity reserved once
  size_t capacity_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  float cycle_time_ = 0.0f;
  float emit_credit_ = 0.0f;  // fractional particles owed to the emission rate
  uint32_t random_state_ = 0;
  int32_t live_slot_ = -1;
  uint64_t serial_ = NextSerial();  // drawing order among effects, as they were made
  static uint64_t NextSerial();
  static std::vector<ParticleEffect*>& LiveList();
};

}  // namespace rk
