// Encodes a recording (interleaved stereo floats) as an Ogg Vorbis file with libvorbisenc, at a
// variable bit rate of the given quality (-0.1 smallest ... 1 best; 0.5 is about 160 kbit/s).
// The file is written beside its final name and renamed into place when complete, so a failure
// (full disk, folder not writable) never leaves half a file under that name.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/AudioTags.h"

namespace engine {

// False, with the reason in `error`, when the file cannot be written. 16-bit samples are read as the
// engine's recordings keep them (RecordedPcm16).
bool WriteOggVorbis(const std::string& path, std::span<const float> interleaved, int sampleRate,
                    float quality, const AudioTags& tags, std::string* error);
bool WriteOggVorbis(const std::string& path, std::span<const int16_t> interleaved, int sampleRate,
                    float quality, const AudioTags& tags, std::string* error);

}  // namespace engine
