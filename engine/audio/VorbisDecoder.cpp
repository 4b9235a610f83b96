// The one place stb_vorbis is compiled.
#include "engine/audio/VorbisDecoder.h"

#include <stb_vorbis.h>

#include <cstring>
#include <stdexcept>
#include <string>
// stb_vorbis leaves these one-letter macros defined.
#undef L
#undef C
#undef R

namespace engine {

// Checks the marker that opens an Ogg page, with the size tested first so a short span is not read
// past its end. It says nothing about the codec inside.
bool LooksLikeOgg(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

DecodedAudio DecodeVorbis(std::span<const uint8_t> bytes) {
    if (!LooksLikeOgg(bytes)) throw std::runtime_error("not an Ogg file");
    int error = 0;
    // The decoder reads directly from the caller's bytes, so they must stay valid until the close
    // below.
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
    if (!v)
        throw std::runtime_error("not a readable Ogg Vorbis stream (stb_vorbis error " +
                                 std::to_string(error) + ")");
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    DecodedAudio out;
    out.channels = info.channels;
    out.sampleRate = static_cast<int>(info.sample_rate);
    const unsigned declared = stb_vorbis_stream_length_in_samples(v);
    // The declared length only sizes the reservation; the loop decides how many samples are kept.
    out.samples.reserve(static_cast<size_t>(declared) * static_cast<size_t>(info.channels));

    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info.channels));
    for (;;) {
        // The size argument counts floats but the result counts frames, hence the multiplication
        // on insert: 4096 stereo frames are 8192 floats.
        const int got = stb_vorbis_get_samples_float_interleaved(v, info.channels, chunk.data(),
                                                                 static_cast<int>(chunk.size()));
        if (got <= 0) break;
        out.samples.insert(out.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    }
    // The error must be read before the close, which frees the decoder.
    const int lastError = stb_vorbis_get_error(v);
    stb_vorbis_close(v);
    if (out.samples.empty())
        throw std::runtime_error("Ogg Vorbis stream has no samples (stb_vorbis error " +
                                 std::to_string(lastError) + ")");
    return out;
}

}  // namespace engine
