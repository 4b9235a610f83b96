// The shape of the mix, as authored in assets/audio/mixer.json: a tree of groups (the first is the
// master bus, every other names a parent declared before it) and the exposed parameters that game
// code sets by name, each driving one group's level in decibels.
//
//   {"groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volumeDb": 0}],
//    "exposedParameters": [{"name": "MusicVolume", "group": "Music"}]}
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MixerGroupDesc {
    std::string name;
    int parent = -1;  // index of the parent group; -1 only for the master
    float volumeDb = 0.0f;
};

struct ExposedParameter {
    std::string name;
    int group = 0;
};

class MixerLayout {
  public:
    // The audio thread keeps a fixed bus per group.
    static constexpr int kMaxGroups = 16;

    // Master, Music and SFX with MasterVolume, MusicVolume and SoundVolume, and Beats (the singers,
    // under SFX, so a take can record them alone): the packaged layout, used when the file is missing.
    static MixerLayout Default();
    // Throws std::runtime_error ("AUDIO: mixer layout '<source>': ...") on a malformed layout.
    static MixerLayout FromJson(const nlohmann::json& doc, const std::string& source);
    static MixerLayout FromFile(const std::string& path);

    const std::vector<MixerGroupDesc>& groups() const { return groups_; }
    const std::vector<ExposedParameter>& parameters() const { return parameters_; }
    // -1 when absent.
    int FindGroup(std::string_view name) const;
    const ExposedParameter* FindParameter(std::string_view name) const;

  private:
    std::vector<MixerGroupDesc> groups_;
    std::vector<ExposedParameter> parameters_;
};

}  // namespace engine
