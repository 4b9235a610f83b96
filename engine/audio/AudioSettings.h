// How the audio side is set up: the mixing rate, the device buffer and where the mixer layout lives.
// Clips are decoded at `sampleRate`, so the mixer never resamples while it plays.
#pragma once

#include <string>

namespace engine {

struct AudioSettings {
    int sampleRate = 48000;
    // Device buffer; small so that a frame's commands reach the speaker quickly.
    int bufferFrames = 256;
    // How far ahead of the frame's time a window-mode frame schedules its commands. 0 picks one
    // device buffer plus 5 ms, which covers a main thread that issues commands late in its frame.
    int lookAheadFrames = 0;
    // Most voices sounding at once; a Play beyond it is refused with a log line.
    int maxVoices = 256;
    // The mixer layout (groups, exposed levels); empty uses the packaged assets/audio/mixer.json.
    std::string mixerLayoutPath;

    int EffectiveLookAhead() const {
        return lookAheadFrames > 0 ? lookAheadFrames : bufferFrames + sampleRate / 200;
    }
};

}  // namespace engine
