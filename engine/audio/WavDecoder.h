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

}  // namespace engine
