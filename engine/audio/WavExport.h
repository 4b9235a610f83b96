// Writes a recording held in memory as a 16-bit stereo PCM WAV file whose LIST/INFO chunk carries
// the title (INAM) and the artist (IART). Written beside its final name and renamed into place
// when complete, like the Ogg export.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioTags.h"

namespace engine {

// False, with the reason in `error`, when the file cannot be written. Floats are rounded as the
// engine's recordings round them (RecordedPcm16); 16-bit samples are written as they are.
bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int sampleRate,
                  const AudioTags& tags, std::string* error);
bool WriteWavFile(const std::string& path, std::span<const int16_t> interleaved, int sampleRate,
                  const AudioTags& tags, std::string* error);

}  // namespace engine
