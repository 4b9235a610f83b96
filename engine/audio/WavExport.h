// Writes a recording held in memory as a 16-bit stereo PCM WAV file whose LIST/INFO chunk carries
// the title (INAM) and the artist (IART). Written beside its final name and renamed into place
// when complete, like the Ogg export.
#pragma once

#include <span>
#include <string>

#include "engine/audio/AudioTags.h"

namespace engine {

// False, with the reason in `error`, when the file cannot be written.
bool WriteWavFile(const std::string& path, std::span<const float> interleaved, int sampleRate,
                  const AudioTags& tags, std::string* error);

}  // namespace engine
