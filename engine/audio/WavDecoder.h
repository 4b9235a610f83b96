// RIFF/WAVE reader: PCM 8, 16, 24 and 32-bit integer and 32/64-bit float, plain or
// WAVE_FORMAT_EXTENSIBLE, any channel count. Our own parser rather than SDL_LoadWAV, so that
// 24-bit and float files decode the same on every SDL version and errors say what is wrong.
#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

// True when the bytes start like a WAVE file.
bool LooksLikeWav(std::span<const uint8_t> bytes);

// Throws std::runtime_error with the reason (no file name: the caller adds it).
DecodedAudio DecodeWav(std::span<const uint8_t> bytes);

// The samples of a 16-bit integer PCM file as stored (little-endian, interleaved), so that a clip
// can take them without a float copy. `data` is null when the file holds another sample format.
// Throws like DecodeWav on a malformed file.
struct WavPcm16 {
    int channels = 0;
    int sampleRate = 0;
    const uint8_t* data = nullptr;
    size_t frames = 0;
};
WavPcm16 FindWavPcm16(std::span<const uint8_t> bytes);

}  // namespace engine
