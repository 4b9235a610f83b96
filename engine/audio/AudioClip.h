// A sound ready to play: decoded once, converted to interleaved stereo floats at the mixer's rate,
// then never changed. Clips are shared (std::shared_ptr<const AudioClip>) so the audio thread can
// read one while the main thread keeps it alive; see AudioEngine for how its release is handed back.
//
// Loading accepts WAV (PCM 8/16/24/32-bit, float) and Ogg Vorbis, recognised by their contents.
// A file that cannot be decoded is refused with AudioDecodeError, whose message names it:
//   AUDIO: cannot decode 'Sounds/x': <reason>
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/DecodedAudio.h"

namespace engine {

class AudioDecodeError : public std::runtime_error {
public:
    AudioDecodeError(const std::string& name, const std::string& reason)
        : std::runtime_error("AUDIO: cannot decode '" + name + "': " + reason) {}
};

class AudioClip {
public:
    // `name` is how logs and snapshots call the clip (a resource path); empty uses the file path.
    static std::shared_ptr<const AudioClip> LoadFile(const std::string& path, int sampleRate,
                                                     std::string name = {});
    static std::shared_ptr<const AudioClip> Decode(std::span<const uint8_t> bytes, const std::string& name,
                                                   int sampleRate);
    // Null instead of throwing; the reason goes to `error`.
    static std::shared_ptr<const AudioClip> TryLoadFile(const std::string& path, int sampleRate,
                                                        std::string* error, std::string name = {});

    // Any channel count and rate: mono is copied to both sides, more than two keep the front
    // pair, and a different rate is resampled.
    static std::shared_ptr<const AudioClip> FromDecoded(const std::string& name, DecodedAudio audio,
                                                        int sampleRate);
    // Ready-made stereo frames at the mixer's rate (synthesised sounds, tests).
    static std::shared_ptr<const AudioClip> FromStereo(std::string name, int sampleRate,
                                                       std::vector<float> interleaved);
    static std::shared_ptr<const AudioClip> FromMono(std::string name, int sampleRate,
                                                     const std::vector<float>& mono);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int64_t samples() const { return frames_; }  // frames, as a sample count per channel
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    // Interleaved left/right, samples() frames.
    const float* data() const { return data_.data(); }
    std::span<const float> stereo() const { return data_; }

private:
    AudioClip(std::string name, int sampleRate, std::vector<float> interleaved);

    std::string name_;
    int sampleRate_;
    int64_t frames_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
