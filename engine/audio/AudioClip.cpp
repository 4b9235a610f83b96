/*
 * Turns audio bytes into finished clips. LoadFile reads the bytes and hands them to Decode, which
 * takes one of two roads. A 16-bit WAV with at most two channels and the wanted rate is copied
 * sample for sample. Everything else becomes floats and passes through FromDecoded and FromStereo,
 * which fix the channel count, the rate and the sample format. Both roads end in FromPcm, where
 * the object is built. Errors while reading or decoding are rethrown as AudioDecodeError with the
 * clip's name.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/audio/Resampler.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"

namespace engine {
namespace {

// Reads each frame at its channel stride: with six channels, frame 2 starts at sample 12 and gives
// samples 12 and 13. The channel count must be at least 1, which FromDecoded checks first.
std::vector<float> ToStereo(const DecodedAudio& audio) {
    const size_t frames = audio.frames();
    if (audio.channels == 2) return audio.samples;
    std::vector<float> out(frames * 2);
    const size_t stride = static_cast<size_t>(audio.channels);
    for (size_t i = 0; i < frames; ++i) {
        const float* in = &audio.samples[i * stride];
        out[2 * i] = in[0];
        out[2 * i + 1] = audio.channels == 1 ? in[0] : in[1];
    }
    return out;
}

// One read of the whole file into a buffer of its size.
std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    // The deleter closes the file on every way out, the throws included.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot open file '" + path + "'");
    std::vector<uint8_t> bytes;
    // An empty file, or one that cannot seek, leaves the buffer empty and returns without an error
    // here, so refusing it is left to Decode.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(file.get());
        if (size > 0) bytes.resize(static_cast<size_t>(size));
        std::rewind(file.get());
    }
    const size_t got = bytes.empty() ? 0 : std::fread(bytes.data(), 1, bytes.size(), file.get());
    // A short read is an error, since the rest of the buffer would otherwise pass as zeros.
    if (got != bytes.size()) throw std::runtime_error("cannot read file '" + path + "'");
    return bytes;
}

// 16-bit stereo (or mono, doubled) at the mixer's rate: the file's samples as they are.
std::vector<int16_t> CopyPcm16(const WavPcm16& wav) {
    std::vector<int16_t> out(wav.frames * 2);
    // Counted in bytes: 2 per frame for mono, 4 for stereo.
    const size_t stride = 2 * static_cast<size_t>(wav.channels);
    for (size_t i = 0; i < wav.frames; ++i) {
        const uint8_t* in = wav.data + i * stride;
        // Joining the low and high byte by hand works for any alignment and host byte order. Bytes
        // 0x00 0x80 give 32768, which the cast turns into -32768.
        const auto left = static_cast<int16_t>(in[0] | (in[1] << 8));
        out[2 * i] = left;
        out[2 * i + 1] = wav.channels == 1 ? left : static_cast<int16_t>(in[2] | (in[3] << 8));
    }
    return out;
}

}  // namespace

int16_t AudioClip::ToPcm(float v) {
    if (!std::isfinite(v)) return 0;  // a stray NaN would poison the limiter's envelope for good
    const float scaled = std::nearbyint(v * 32768.0f);
    // The clamp must precede the cast, because converting an out-of-range float is undefined. 1.0
    // scales to 32768 and is held at 32767, while -1.0 fits as -32768.
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// frames_ reads the vector's size before data_ takes it over, so it must stay declared ahead of
// data_.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<int16_t> interleaved)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      frames_(static_cast<int64_t>(interleaved.size() / 2)),
      data_(std::move(interleaved)) {}

std::shared_ptr<const AudioClip> AudioClip::LoadFile(const std::string& path, int sampleRate,
                                                     std::string name) {
    if (name.empty()) name = path;
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const std::exception& e) {
        throw AudioDecodeError(name, e.what());
    }
    return Decode(bytes, name, sampleRate);
}

// Catches AudioDecodeError alone; other exceptions still reach the caller. `error` is untouched on
// success.
std::shared_ptr<const AudioClip> AudioClip::TryLoadFile(const std::string& path, int sampleRate,
                                                        std::string* error, std::string name) {
    try {
        return LoadFile(path, sampleRate, std::move(name));
    } catch (const AudioDecodeError& e) {
        if (error) *error = e.what();
        return nullptr;
    }
}

std::shared_ptr<const AudioClip> AudioClip::Decode(std::span<const uint8_t> bytes, const std::string& name,
                                                   int sampleRate) {
    DecodedAudio audio;
    try {
        if (LooksLikeWav(bytes)) {
            const WavPcm16 pcm = FindWavPcm16(bytes);
            // All conditions must hold for the direct copy. A 44100 Hz file for a 48000 Hz mixer
            // goes on to DecodeWav and is resampled later.
            if (pcm.data && pcm.sampleRate == sampleRate && pcm.channels <= 2)
                return FromPcm(name, sampleRate, CopyPcm16(pcm));
            audio = DecodeWav(bytes);
        } else if (LooksLikeOgg(bytes))
            audio = DecodeVorbis(bytes);
        else
            throw std::runtime_error(bytes.empty() ? "empty file" : "neither WAV nor Ogg Vorbis");
    } catch (const std::exception& e) {
        throw AudioDecodeError(name, e.what());
    }
    return FromDecoded(name, std::move(audio), sampleRate);
}

std::shared_ptr<const AudioClip> AudioClip::FromDecoded(const std::string& name, DecodedAudio audio,
                                                        int sampleRate) {
    if (audio.channels < 1 || audio.sampleRate <= 0 || audio.frames() == 0)
        throw AudioDecodeError(name, "no samples");
    // Reducing to two channels first means the resampler handles just the pair that is kept.
    std::vector<float> stereo = ToStereo(audio);
    if (audio.sampleRate != sampleRate) stereo = Resample(stereo, 2, audio.sampleRate, sampleRate);
    return FromStereo(name, sampleRate, std::move(stereo));
}

std::shared_ptr<const AudioClip> AudioClip::FromStereo(std::string name, int sampleRate,
                                                       std::vector<float> interleaved) {
    // A missing last right sample becomes silence, so 5 samples make 3 whole frames; the
    // constructor's halving would drop the odd one.
    if (interleaved.size() % 2 != 0) interleaved.push_back(0.0f);
    std::vector<int16_t> pcm(interleaved.size());
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = ToPcm(interleaved[i]);
    return FromPcm(std::move(name), sampleRate, std::move(pcm));
}

std::shared_ptr<const AudioClip> AudioClip::FromStereoPcm(std::string name, int sampleRate,
                                                          std::vector<int16_t> interleaved) {
    if (interleaved.size() % 2 != 0) interleaved.push_back(0);
    return FromPcm(std::move(name), sampleRate, std::move(interleaved));
}

std::vector<float> AudioClip::ToFloats() const {
    std::vector<float> out(data_.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = at(i);
    return out;
}

std::shared_ptr<const AudioClip> AudioClip::FromPcm(std::string name, int sampleRate,
                                                    std::vector<int16_t> interleaved) {
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, std::move(interleaved)));
}

std::shared_ptr<const AudioClip> AudioClip::FromMono(std::string name, int sampleRate,
                                                     const std::vector<float>& mono) {
    std::vector<float> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return FromStereo(std::move(name), sampleRate, std::move(stereo));
}

}  // namespace engine
