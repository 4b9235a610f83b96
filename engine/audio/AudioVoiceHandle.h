// A voice is one playing instance of a clip. Game code holds it through this small handle, which
// goes inert once the voice has stopped or ended, even if its slot is reused later.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct AudioVoiceHandle {
    uint32_t engine = 0;  // the AudioEngine that made it; 0 for none
    uint32_t slot = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return engine != 0; }
    bool operator==(const AudioVoiceHandle&) const = default;
};

struct VoiceOptions {
    std::string name;   // how snapshots call it: the source's object name
    std::string group;  // output group; empty for the master bus
    float volume = 1.0f;
    bool loop = false;
    double startTime = 0.0;  // seconds into the clip
};

}  // namespace engine
