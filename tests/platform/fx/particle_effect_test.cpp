/*
 * Checks a particle effect's life from Play through emission to the death of its last particle.
 * Make builds an idle effect with small round numbers, Run moves game time on, and the particle
 * count shows the result. Two states are kept apart throughout: emitting, which ends with the
 * duration or Stop, and particles still alive, which fade out on their own. Emit and Simulate are
 * also driven directly, without engine frames, where exact positions matter.
 */
#include "platform/fx/particle_effect.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/core_fixture.h"
#include "platform/core/registry.h"
#include "platform/core/time.h"

namespace rk::testing {
namespace {

class ParticleEffectTest : public CoreTest {
 protected:
  ParticleEffect* Make(const char* name, bool looping) {
    // Stays open until Make returns, so playOnAwake is already cleared when the build ends; the
    // tests rely on the effect being idle until they call Play.
    Engine::BuildScope scope(*engine);
    ParticleEffect* e = engine->CreateObject(name)->AddComponent<ParticleEffect>();
    e->playOnAwake = false;
    e->looping = looping;
    e->duration = 1.0f;
    e->emissionRate = 30.0f;
    e->startLifetime = 0.5f;
    e->maxParticles = 40;
    return e;
  }
};

TEST_F(ParticleEffectTest, PlayEmitsStopLetsParticlesDieOut) {
  ParticleEffect* boost = Make("boostParticles", true);
  Run(0.5);
  EXPECT_FALSE(boost->isPlaying());
  EXPECT_EQ(boost->particleCount(), 0);
  boost->Play();
  EXPECT_TRUE(boost->isPlaying());
  Run(1.0);
  // 30 per second with a half-second life: about 15 alive at any moment.
  EXPECT_NEAR(boost->particleCount(), 15, 2);
  boost->Stop();
  EXPECT_FALSE(boost->isPlaying());
  EXPECT_GT(boost->particleCount(), 0) << "the live particles run out";
  // Longer than the 0.5 s lifetime, so even a particle born just before Stop is gone.
  Run(0.6);
  EXPECT_EQ(boost->particleCount(), 0);
  EXPECT_FALSE(boost->IsAlive());
}

TEST_F(ParticleEffectTest, NonLoopingEffectEndsAfterItsDurationAndLastParticle) {
  ParticleEffect* blast = Make("Blast", false);
  blast->burstCount = 10;
  blast->Play();
  EXPECT_EQ(blast->particleCount(), 10) << "the burst comes at once";
  // Emission ends at 1.0 s, but a particle born just before that lives until about 1.5 s. At 1.1 s
  // the effect is therefore still playing, and at 1.6 s it is over.
  Run(1.1);
  EXPECT_FALSE(blast->isEmitting());
  EXPECT_TRUE(blast->isPlaying()) << "still playing while particles live";
  Run(0.5);
  EXPECT_FALSE(blast->isPlaying());
  blast->Play();
  EXPECT_TRUE(blast->isEmitting()) << "a finished effect plays again";
}

TEST_F(ParticleEffectTest, CapacityClearAndPause) {
  ParticleEffect* e = Make("spawnparticle", true);
  e->emissionRate = 1000.0f;
  e->startLifetime = 5.0f;
  e->Play();
  // Half a second at 1000 per second asks for 500 particles, and with a life of 5 s none expires,
  // so only maxParticles = 40 limits the count.
  Run(0.5);
  EXPECT_EQ(e->particleCount(), 40) << "never more than the buffer holds";
  e->Clear();
  EXPECT_EQ(e->particleCount(), 0);
  Time::timeScale = 0.0f;
  Run(0.5);
  EXPECT_EQ(e->particleCount(), 0) << "a paused game emits nothing";
}

TEST_F(ParticleEffectTest, ParticlesLeaveFromTheObjectAndStayInTheWorld) {
  ParticleEffect* e = Make("trail", true);
  e->spreadAngle = 0.0f;
  e->startSpeed = 2.0f;
  e->transform().setPosition({5, 0, 0});
  e->Emit(1);
  ASSERT_EQ(e->particleCount(), 1);
  e->transform().setPosition({-5, 0, 0});
  // 0.25 s at speed 2 is 0.5 units upward, and half of the 0.5 s lifetime, hence an alpha of 0.5.
  e->Simulate(0.25f);
  const Particle& p = e->particles()[0];
  EXPECT_NEAR(glm::length(p.position - glm::vec3(5, 0.5f, 0)), 0.0f, 1e-4f)
      << "up at 2 units/s from where it left";
  EXPECT_NEAR(p.colour.a, 0.5f, 1e-4f) << "fades over its life";
}

TEST_F(ParticleEffectTest, PlayOnAwakeAndDeactivation) {
  GameObject* o = engine->CreateObject("finsihparticle");
  // The object is switched off first so that burstCount can be set before the effect awakes and
  // plays by itself.
  o->SetActive(false);
  ParticleEffect* e = o->AddComponent<ParticleEffect>();
  e->burstCount = 5;
  EXPECT_FALSE(e->isPlaying());
  o->SetActive(true);
  EXPECT_TRUE(e->isPlaying());
  EXPECT_EQ(e->particleCount(), 5);
  o->SetActive(false);
  EXPECT_EQ(e->particleCount(), 0) << "switching the object off clears its particles";
  EXPECT_TRUE(Registry::Call(*e, "Play").ok);
}

}  // namespace
}  // namespace rk::testing
