// SongTake: one recorded take held in memory until it is saved (and after a failed save, so the
// player can try again): the singers' samples, the stage it was made on and its mix code.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "game/core/BeatMode.h"

namespace game {

struct SongTake {
    std::vector<int16_t> samples;  // interleaved stereo, as engine::RecordedPcm16 rounds the mix
    int sampleRate = 48000;
    BeatMode theme = BeatMode::Gym;
    std::string mixCode;
    std::time_t madeAt = 0;
    int loops = 0;              // boundaries of the longest cycle it spans
    int64_t timelineStart = 0;  // the audio timeline sample it began on

    int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

}  // namespace game
