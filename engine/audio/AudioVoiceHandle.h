// A voice is one playing instance of a clip. Game code holds it through this small handle, which
// goes inert once the voice has stopped or ended, even if its slot is reused later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AudioVoiceHandle {
    uint32_t engine = 0;  // the AudioEngine that made it; 0 for none
    uint32_t slot = 0;
    uint32_t generation = 0;

    explicit operator bool() const { return engine != 0; }
    bool operator==(const AudioVoiceHandle&) const = default;
};

// When a voice should have begun, for one started after its moment (a beat due on a grid line the
// frame has already passed): `lateness` seconds before the frame's own moment, counted on the game
// clock (scaled seconds) or the real one.
struct ScheduledStart {
    double lateness = 0;
    bool realTime = false;
};

struct VoiceOptions {
    std::string name;   // how snapshots call it: the source's object name
    std::string group;  // output group; empty for the master bus
    float volume = 1.0f;
    bool loop = false;
    double startTime = 0.0;  // seconds into the clip
    // Unset: the firing being run, if any (FiringContext), else this frame's moment.
    std::optional<ScheduledStart> at;

    VoiceOptions& Named(std::string n) {
        name = std::move(n);
        return *this;
    }
    VoiceOptions& OnGroup(std::string g) {
        group = std::move(g);
        return *this;
    }
    VoiceOptions& WithVolume(float v) {
        volume = v;
        return *this;
    }
    VoiceOptions& Looping(bool l = true) {
        loop = l;
        return *this;
    }
    VoiceOptions& From(double seconds) {
        startTime = seconds;
        return *this;
    }
    VoiceOptions& At(ScheduledStart moment) {
        at = moment;
        return *this;
    }
};

}  // namespace engine
