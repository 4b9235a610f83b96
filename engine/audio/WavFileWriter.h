// Writes a recording as a 16-bit stereo PCM WAV file, streaming: the sizes in the header are
// filled in when it finishes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/AudioRecordSink.h"

namespace engine {

class WavFileWriter : public AudioRecordSink {
  public:
    WavFileWriter(const WavFileWriter&) = delete;
    WavFileWriter& operator=(const WavFileWriter&) = delete;
    ~WavFileWriter() override;

    // Null, with the reason in `error`, when the file cannot be created.
    static std::unique_ptr<WavFileWriter> Create(const std::string& path, int sampleRate, std::string* error);

    void Write(const float* interleaved, size_t frames) override;
    void Finish() override;

    uint64_t framesWritten() const { return frames_; }

  private:
    WavFileWriter(std::FILE* file, int sampleRate) : file_(file), sampleRate_(sampleRate) {}
    void WriteHeader();

    std::FILE* file_;
    int sampleRate_;
    uint64_t frames_ = 0;
};

}  // namespace engine
