/*
 * Holds group gains and the parameter names that steer them, and pushes gain changes to the
 * current audio back end. SetFloat goes from parameter to group name to group, then clamps, stores
 * and sends the gain. Group names link the two lists, so a parameter's group must exist in
 * groups_.
 */
#include "platform/audio/audio_mixer.h"

#include "platform/audio/audio.h"
#include "platform/audio/decibels.h"

namespace rk {

AudioMixer::AudioMixer() { Reset(); }

AudioMixer& AudioMixer::main() {
  static AudioMixer mixer;
  return mixer;
}

// Empties both lists together, so no parameter is left naming a removed group. The constructor
// runs it too, so building a mixer already sends gains.
void AudioMixer::Reset() {
  groups_ = {{"Master", 0.0f}, {"Music", 0.0f}, {"SFX", 0.0f}};
  parameters_.clear();
  SendGains();
}

AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) {
  for (Group& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

const AudioMixer::Group* AudioMixer::FindGroup(std::string_view name) const {
  for (const Group& g : groups_)
    if (g.name == name) return &g;
  return nullptr;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const Parameter& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

void AudioMixer::AddGroup(std::string_view group) {
  if (!FindGroup(group)) groups_.push_back({std::string(group), 0.0f});
}

bool AudioMixer::HasGroup(std::string_view group) const { return FindGroup(group) != nullptr; }

float AudioMixer::GroupGain(std::string_view group) const {
  const Group* g = FindGroup(group);
  return g ? g->decibels : 0.0f;
}

// Moving an existing parameter to another group leaves the old group's gain as it was.
void AudioMixer::ExposeGroupVolume(std::string_view parameter, std::string_view group) {
  AddGroup(group);
  for (Parameter& p : parameters_) {
    if (p.name == parameter) {
      p.group = std::string(group);
      return;
    }
  }
  parameters_.push_back({std::string(parameter), std::string(group)});
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  // Not null: ExposeGroupVolume adds the group first, and groups are removed only in Reset,
  // together with the parameters.
  Group* g = FindGroup(p->group);
  g->decibels = ClampMixerDb(decibels);
  Audio::backend().SetGroupGain(g->name, g->decibels);
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
  const Parameter* p = FindParameter(parameter);
  if (!p) return false;
  decibels = GroupGain(p->group);
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) { return SetFloat(parameter, 0.0f); }

void AudioMixer::SendGains() const {
  AudioBackend& backend = Audio::backend();
  for (const Group& g : groups_) backend.SetGroupGain(g.name, g.decibels);
}

}  // namespace rk
