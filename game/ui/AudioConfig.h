// AudioConfig: the table from each SoundID to the packaged path of its sound template, and the mixer
// levels (dB) of the music and sound switches.
//
// A sound template is an object tree with one AudioSource: its clip, its loop flag and its output
// group ("Music" for music, "SFX" for interface sounds), e.g.
//   {"name": "bgmusic", "components": [{"type": "AudioSource", "clip": "Sounds/bgmusic",
//                                       "loop": true, "outputAudioMixerGroup": "Music"}]}
#pragma once

#include <map>
#include <string>

#include "game/ui/SoundID.h"

namespace game {

class AudioConfig {
  public:
    static constexpr float MAX_MUSIC_VOLUME = 0.0f;
    static constexpr float MAX_SFX_VOLUME = 0.0f;
    // The mixer treats this level as exact silence.
    static constexpr float VOLUME_OFF = -90.0f;

    // Filled once, on first use; one row per SoundID.
    static const std::map<SoundID, std::string>& dictAudioPaths();
};

}  // namespace game
