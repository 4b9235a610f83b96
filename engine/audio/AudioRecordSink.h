// Where a recording of the final mix goes: a WAV file (WavFileWriter) or anything that wants the
// samples as they are rendered. Called on the main thread only.
#pragma once

#include <cstddef>

namespace engine {

class AudioRecordSink {
public:
    virtual ~AudioRecordSink() = default;
    // Interleaved stereo floats in [-1, 1], in timeline order.
    virtual void Write(const float* interleaved, size_t frames) = 0;
    // The recording is over; nothing is written after this.
    virtual void Finish() = 0;
};

}  // namespace engine
