/*
 * Walks the chunks of a RIFF file to find the sample format and the sample bytes, then either
 * converts the samples to float or reports where 16-bit ones lie. Both public readers go through
 * LocateData, so they accept the same files and fail with the same messages. ParseFormat admits
 * only the format and size pairs that SampleAt can convert, which is why SampleAt has no error
 * path. Numbers are assembled byte by byte, so neither the host's byte order nor the alignment of
 * the data matters.
 */
#include "engine/audio/WavDecoder.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
    // After ParseFormat this is PCM or float; an extensible tag has been replaced by its
    // sub-format.
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    // Bytes in one frame, all channels together.
    int blockAlign = 0;
    int bits = 0;
};

[[noreturn]] void Fail(const std::string& why) {
    throw std::runtime_error(why);
}

WavFormat ParseFormat(const uint8_t* p, uint32_t size) {
    if (size < 16) Fail("fmt chunk too short");
    WavFormat f;
    f.tag = U16(p);
    f.channels = U16(p + 2);
    // A rate of 2^31 or more turns negative here and is caught by the range check below.
    f.sampleRate = static_cast<int>(U32(p + 4));
    f.blockAlign = U16(p + 12);
    f.bits = U16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) Fail("extensible fmt chunk too short");
        f.tag = U16(p + 24);  // first two bytes of the sub-format GUID
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        Fail("unsupported WAVE format tag " + std::to_string(f.tag) + " (PCM or float only)");
    if (f.channels < 1) Fail("no channels");
    if (f.sampleRate < 1000 || f.sampleRate > 768000)
        Fail("implausible sample rate " + std::to_string(f.sampleRate));
    const bool intOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floatOk = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!intOk && !floatOk)
        Fail("unsupported sample size " + std::to_string(f.bits) + " bits for format " +
             std::to_string(f.tag));
    // Requires tightly packed samples, such as 6 bytes per frame for 24-bit stereo. DecodeWav
    // relies on this when it steps from sample to sample, and LocateData on the value not being
    // zero when it divides.
    if (f.blockAlign != f.channels * (f.bits / 8)) Fail("block align does not match the channel count");
    return f;
}

float SampleAt(const uint8_t* p, const WavFormat& f) {
    if (f.tag == kFormatFloat) {
        if (f.bits == 32) {
            uint32_t bits = U32(p);
            float v;
            // Copying the bytes reinterprets the bit pattern without breaking the aliasing rules.
            std::memcpy(&v, &bits, sizeof v);
            return v;
        }
        uint64_t bits = U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return static_cast<float>(v);
    }
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes
            // about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
            // Extends the sign from bit 23: 0xFFFFFF is 16777215, which becomes -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // Divided as a double because a float cannot hold every 32-bit integer; the value is
            // then rounded just once.
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

bool LooksLikeWav(std::span<const uint8_t> bytes) {
    return bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
           std::memcmp(bytes.data() + 8, "WAVE", 4) == 0;
}

namespace {

// A view into the caller's bytes, not a copy; body is valid only while they are.
struct WavData {
    WavFormat format;
    const uint8_t* body = nullptr;
    size_t frames = 0;
};

WavData LocateData(std::span<const uint8_t> bytes) {
    if (!LooksLikeWav(bytes)) Fail("not a RIFF/WAVE file");
    const uint8_t* const end = bytes.data() + bytes.size();
    const uint8_t* p = bytes.data() + 12;
    WavFormat format;
    bool haveFormat = false;
    // Fewer than 8 bytes cannot hold a chunk header, so a short tail is ignored.
    while (end - p >= 8) {
        const uint32_t size = U32(p + 4);
        const uint8_t* body = p + 8;
        // Tested before the chunk is read, so ParseFormat and the sample loop stay inside the
        // buffer.
        if (static_cast<uint64_t>(end - body) < size)
            Fail(std::string("chunk '") + std::string(reinterpret_cast<const char*>(p), 4) +
                 "' runs past the end of the file (truncated?)");
        if (std::memcmp(p, "fmt ", 4) == 0) {
            format = ParseFormat(body, size);
            haveFormat = true;
        } else if (std::memcmp(p, "data", 4) == 0) {
            if (!haveFormat) Fail("data chunk before the fmt chunk");
            // A trailing partial frame is dropped: 10 bytes at 4 per frame make 2 frames.
            const size_t frames = size / static_cast<size_t>(format.blockAlign);
            if (frames == 0) Fail("no samples");
            return {format, body, frames};
        }
        // The stored size leaves out the padding byte, so a chunk of 5 bytes advances by 6.
        p = body + size + (size & 1);  // chunks are padded to an even size
    }
    Fail(haveFormat ? "no data chunk" : "no fmt chunk");
}

}  // namespace

DecodedAudio DecodeWav(std::span<const uint8_t> bytes) {
    const WavData wav = LocateData(bytes);
    DecodedAudio out;
    out.channels = wav.format.channels;
    out.sampleRate = wav.format.sampleRate;
    out.samples.resize(wav.frames * static_cast<size_t>(wav.format.channels));
    const int step = wav.format.bits / 8;
    const uint8_t* s = wav.body;
    for (float& v : out.samples) {
        v = SampleAt(s, wav.format);
        s += step;
    }
    return out;
}

WavPcm16 FindWavPcm16(std::span<const uint8_t> bytes) {
    const WavData wav = LocateData(bytes);
    WavPcm16 out;
    out.channels = wav.format.channels;
    out.sampleRate = wav.format.sampleRate;
    out.frames = wav.frames;
    // Other formats still report their channels, rate and frame count, and leave data null to send
    // the caller to DecodeWav.
    if (wav.format.tag == kFormatPcm && wav.format.bits == 16) out.data = wav.body;
    return out;
}

}  // namespace engine
