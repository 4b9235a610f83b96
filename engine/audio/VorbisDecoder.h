// Ogg Vorbis through stb_vorbis, decoded whole into floats.
#pragma once

#include <cstdint>
#include <span>

#include "engine/audio/DecodedAudio.h"

namespace engine {

bool LooksLikeOgg(std::span<const uint8_t> bytes);

// Throws std::runtime_error with the reason (no file name: the caller adds it).
DecodedAudio DecodeVorbis(std::span<const uint8_t> bytes);

}  // namespace engine
