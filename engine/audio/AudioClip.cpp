#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/audio/Resampler.h"
#include "engine/audio/VorbisDecoder.h"
#include "engine/audio/WavDecoder.h"

namespace engine {
namespace {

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

// A stray NaN or infinity would poison the limiter's envelope for good.
void ReplaceNonFinite(std::vector<float>& samples) {
    for (float& v : samples)
        if (!std::isfinite(v)) v = 0.0f;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open file '" + path + "'");
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> interleaved)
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
        if (LooksLikeWav(bytes))
            audio = DecodeWav(bytes);
        else if (LooksLikeOgg(bytes))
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
    std::vector<float> stereo = ToStereo(audio);
    if (audio.sampleRate != sampleRate) stereo = Resample(stereo, 2, audio.sampleRate, sampleRate);
    ReplaceNonFinite(stereo);
    return FromStereo(name, sampleRate, std::move(stereo));
}

std::shared_ptr<const AudioClip> AudioClip::FromStereo(std::string name, int sampleRate,
                                                       std::vector<float> interleaved) {
    if (interleaved.size() % 2 != 0) interleaved.push_back(0.0f);
    return std::shared_ptr<const AudioClip>(new AudioClip(std::move(name), sampleRate, std::move(interleaved)));
}

std::shared_ptr<const AudioClip> AudioClip::FromMono(std::string name, int sampleRate,
                                                     const std::vector<float>& mono) {
    std::vector<float> stereo(mono.size() * 2);
    for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    return FromStereo(std::move(name), sampleRate, std::move(stereo));
}

}  // namespace engine
