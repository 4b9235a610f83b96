// A sound ready to play: decoded once, converted to interleaved stereo 16-bit PCM at the mixer's
// rate, then never changed. Half the memory of floats and bit-exact for our 16-bit sources; the
// mixer converts to float per block (sample * kPcmScale). Clips are shared (std::shared_ptr<const AudioClip>)
// so the audio thread can read one while the main thread keeps it alive; see AudioEngine for how its release
// is handed back.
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
    // Ready-made 16-bit stereo frames at the mixer's rate, kept as they are (a recorded take).
    static std::shared_ptr<const AudioClip> FromStereoPcm(std::string name, int sampleRate,
                                                          std::vector<int16_t> interleaved);
    static std::shared_ptr<const AudioClip> FromMono(std::string name, int sampleRate,
                                                     const std::vector<float>& mono);

    static constexpr float kPcmScale = 1.0f / 32768.0f;
    // A float sample in [-1, 1) as 16-bit PCM: rounded, clipped at full scale.
    static int16_t ToPcm(float v);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int64_t samples() const { return frames_; }  // frames, as a sample count per channel
    double length() const { return static_cast<double>(frames_) / sampleRate_; }
    // Interleaved left/right PCM, samples() frames.
    const int16_t* data() const { return data_.data(); }
    std::span<const int16_t> stereo() const { return data_; }
    // One interleaved sample (2 * frame + channel) as the mixer hears it.
    float at(size_t index) const { return data_[index] * kPcmScale; }
    // Every sample as float, for analysis off the audio path.
    std::vector<float> ToFloats() const;
    // Memory held by the samples.
    size_t bytes() const { return data_.size() * sizeof(int16_t); }

  private:
    AudioClip(std::string name, int sampleRate, std::vector<int16_t> interleaved);
    static std::shared_ptr<const AudioClip> FromPcm(std::string name, int sampleRate,
                                                    std::vector<int16_t> interleaved);

    std::string name_;
    int sampleRate_;
    int64_t frames_;
    std::vector<int16_t> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
