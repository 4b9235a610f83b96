// Where a recording of the final mix goes: a WAV file (WavFileWriter) or anything that wants the
// samples as they are rendered. Called on the main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

class AudioRecordSink {
  public:
    virtual ~AudioRecordSink() = default;
    // Before the first Write: the timeline sample of the first frame to come (group recordings
    // start where the audio thread met the command, which a window run cannot know in advance).
    virtual void Begin(int64_t firstSample) { (void)firstSample; }
    // Interleaved stereo floats in [-1, 1], in timeline order.
    virtual void Write(const float* interleaved, size_t frames) = 0;
    // The recording is over; nothing is written after this.
    virtual void Finish() = 0;
};

}  // namespace engine
