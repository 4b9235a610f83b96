// Helpers shared by the audio tests: WAV bytes built in memory, synthetic clips, a sink that keeps
// the recorded mix, and a headless engine driven frame by frame.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecordSink.h"

namespace engine::audiotest {

constexpr int kRate = 48000;

struct WavFormat {
    uint16_t tag = 1;  // 1 PCM, 3 float
    int channels = 2;
    int sampleRate = kRate;
    int bits = 16;
    bool extensible = false;
};

inline void Put(std::vector<uint8_t>& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// Encodes `samples` (interleaved, in [-1, 1]) the way a file of that format stores them.
inline std::vector<uint8_t> EncodeSamples(const WavFormat& format, const std::vector<double>& samples) {
    std::vector<uint8_t> data;
    for (double s : samples) {
        if (format.tag == 3 && format.bits == 32) {
            float f = static_cast<float>(s);
            uint32_t u;
            std::memcpy(&u, &f, 4);
            Put(data, u, 4);
        } else if (format.tag == 3) {
            uint64_t u;
            std::memcpy(&u, &s, 8);
            Put(data, u, 8);
        } else if (format.bits == 8) {
            data.push_back(static_cast<uint8_t>(std::lround(s * 127.0) + 128));
        } else {
            const double full = std::ldexp(1.0, format.bits - 1) - 1.0;
            Put(data, static_cast<uint64_t>(std::llround(s * full)), format.bits / 8);
        }
    }
    return data;
}

// A complete RIFF/WAVE file; `extraChunk` (id + body) goes between fmt and data.
inline std::vector<uint8_t> MakeWav(const WavFormat& format, const std::vector<uint8_t>& data,
                                    const std::string& extraChunk = {}) {
    std::vector<uint8_t> fmt;
    const uint16_t blockAlign = static_cast<uint16_t>(format.channels * format.bits / 8);
    Put(fmt, format.extensible ? 0xFFFE : format.tag, 2);
    Put(fmt, format.channels, 2);
    Put(fmt, format.sampleRate, 4);
    Put(fmt, static_cast<uint64_t>(format.sampleRate) * blockAlign, 4);
    Put(fmt, blockAlign, 2);
    Put(fmt, format.bits, 2);
    if (format.extensible) {
        Put(fmt, 22, 2);
        Put(fmt, format.bits, 2);
        Put(fmt, 0, 4);
        Put(fmt, format.tag, 2);  // sub-format GUID: tag then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        fmt.insert(fmt.end(), tail, tail + 14);
    }
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    PutTag(body, "fmt ");
    Put(body, fmt.size(), 4);
    body.insert(body.end(), fmt.begin(), fmt.end());
    if (!extraChunk.empty()) {
        body.insert(body.end(), extraChunk.begin(), extraChunk.begin() + 4);
        const size_t size = extraChunk.size() - 4;
        Put(body, size, 4);
        body.insert(body.end(), extraChunk.begin() + 4, extraChunk.end());
        if (size & 1) body.push_back(0);
    }
    PutTag(body, "data");
    Put(body, data.size(), 4);
    body.insert(body.end(), data.begin(), data.end());
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    Put(file, body.size(), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Constant stereo level `value` for `frames` frames.
inline AudioClipPtr ConstantClip(float value, int64_t frames, const std::string& name = "constant") {
    return AudioClip::FromStereo(name, kRate, std::vector<float>(static_cast<size_t>(frames) * 2, value));
}

// The level a clip made from `value` plays at: clips hold 16-bit samples.
inline float Pcm(float value) {
    return AudioClip::ToPcm(value) * AudioClip::kPcmScale;
}

// Counts frames in 16-bit steps: frame i holds i + 1, its low 11 bits on the left, the rest on the
// right, so a recorded frame tells exactly which clip frame produced it (RampFrame). Levels stay
// under 1/16, below the limiter's knee.
inline AudioClipPtr RampClip(int64_t frames, const std::string& name = "ramp") {
    std::vector<float> s(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i) {
        s[2 * i] = static_cast<float>((i + 1) & 0x7FF) * AudioClip::kPcmScale;
        s[2 * i + 1] = static_cast<float>((i + 1) >> 11) * AudioClip::kPcmScale;
    }
    return AudioClip::FromStereo(name, kRate, std::move(s));
}
// The ramp frame behind a recorded stereo frame; -1 for silence.
inline int64_t RampFrame(float left, float right) {
    return std::lround(left * 32768.0f) + (std::lround(right * 32768.0f) << 11) - 1;
}

// A sine of `periodFrames` frames per cycle, `cycles` cycles long.
inline AudioClipPtr SineClip(int periodFrames, int cycles, float amplitude,
                             const std::string& name = "sine") {
    std::vector<float> mono(static_cast<size_t>(periodFrames) * cycles);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = amplitude * static_cast<float>(
                                  std::sin(2.0 * std::numbers::pi * static_cast<double>(i) / periodFrames));
    return AudioClip::FromMono(name, kRate, mono);
}

// Keeps every recorded frame.
class MemorySink : public AudioRecordSink {
  public:
    explicit MemorySink(std::vector<float>* out, bool* finished = nullptr) : out_(out), finished_(finished) {}
    void Write(const float* s, size_t frames) override { out_->insert(out_->end(), s, s + 2 * frames); }
    void Finish() override {
        if (finished_) *finished_ = true;
    }

  private:
    std::vector<float>* out_;
    bool* finished_;
};

// A headless engine and the frame loop around it, the way the World drives it.
class HeadlessRig {
  public:
    // Frame 0 at real time 0 sets the timeline's origin, so timeline sample = realTime * rate.
    explicit HeadlessRig(AudioSettings settings = {})
        : engine(AudioEngine::Mode::Headless, std::move(settings)) {
        engine.BeginFrame(0.0, 1.0f);
        engine.EndFrame();
    }

    // One frame of `dt` real seconds; `body` runs between BeginFrame and EndFrame.
    void Frame(double dt, const std::function<void()>& body = {}) {
        realTime += dt;
        engine.BeginFrame(realTime, timeScale);
        if (body) body();
        engine.EndFrame();
    }
    // Whole frames of exactly `frames` samples each.
    void Samples(int64_t frames, const std::function<void()>& body = {}) {
        Frame(static_cast<double>(frames) / kRate, body);
    }
    // Starts recording into `mix`.
    void Record() { engine.StartRecording(std::make_unique<MemorySink>(&mix)); }

    AudioEngine engine;
    double realTime = 0;
    float timeScale = 1.0f;
    std::vector<float> mix;
};

}  // namespace engine::audiotest
