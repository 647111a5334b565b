#pragma once
// Builds the app-wide audio service object: SoundManager with its sources and clips.
namespace rk {
class Engine;
class SoundManager;
// `boot_flow` false: the service only (a run that starts in a later scene).
SoundManager* BuildSoundService(Engine& engine, bool boot_flow);
}  // namespace rk
