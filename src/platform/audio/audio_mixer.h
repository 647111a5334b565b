#pragma once
// The mixer: named groups that sources play through ("Master", "Music", "SFX"), each with a gain in
// decibels, and parameters exposed by name that set a group's gain (the names are the scene's
// choice). Gains are clamped to [-80, 20] dB; -80 is silence, and neither -inf nor a non-number is passed
// on. A source whose group is unknown, or empty, plays through "Master".
#include <string>
#include <string_view>
#include <vector>

namespace rk {

class AudioMixer {
 public:
  AudioMixer();

  // The game's mixer, app-wide.
  static AudioMixer& main();

  void AddGroup(std::string_view group);
  bool HasGroup(std::string_view group) const;
  // The group's gain in dB (0 for an unknown group).
  float GroupGain(std::string_view group) const;

  // Makes `parameter` set the gain of `group` (adding the group if needed); re-exposing moves it.
  void ExposeGroupVolume(std::string_view parameter, std::string_view group);
  // False (and nothing changes) for a parameter that is not exposed.
  bool SetFloat(std::string_view parameter, float decibels);
  bool GetFloat(std::string_view parameter, float& decibels) const;
  // Puts the parameter's group back to 0 dB.
  bool ClearFloat(std::string_view parameter);

  // Sends every group's gain to the back end (a new back end hears the current mix).
  void SendGains() const;
  // Back to the three groups at 0 dB and no exposed parameters.
  void Reset();

 private:
  struct Group {
    std::string name;
    float decibels = 0.0f;
  };
  struct Parameter {
    std::string name;
    std::string group;
  };
  Group* FindGroup(std::string_view name);
  const Group* FindGroup(std::string_view name) const;
  const Parameter* FindParameter(std::string_view name) const;

  std::vector<Group> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace rk
