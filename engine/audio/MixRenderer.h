// The mixer's audio-thread half: the voices, one bus per group, the master limiter and the
// timeline counter. Render() is called by the device callback (or by the main thread in lockstep
// mode) and never allocates, locks or logs: everything is sized in the constructor.
//
// Commands arrive through the command queue and wait in a fixed pending list until the timeline
// reaches their target sample; a block is split at each target so a command lands exactly on its
// sample. A command whose target has already been rendered is applied as if it had been on time:
// a voice started late enters its clip that many samples in, so its phase is the one it was meant
// to have. Every voice that stops, ends or is replaced is handed back through the event queue.
//
// A voice that joins or leaves in the middle of its clip glides in or out over a few milliseconds
// (VoiceFade) instead of stepping, so a singer added, paused or removed mid-note does not click. A
// voice started from its clip's first sample (a loop boundary) is not faded, so it stays exact on its
// grid; a pause keeps its place: the voice resumes from the sample it was paused at.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioCommand.h"
#include "engine/audio/GainRamp.h"
#include "engine/audio/MixerLayout.h"
#include "engine/audio/SoftLimiter.h"
#include "engine/audio/SpscQueue.h"
#include "engine/audio/StereoFrame.h"

namespace engine {

class MixRenderer {
  public:
    static constexpr int kMaxSpanFrames = 512;

    // One rendered span of a tapped group's bus, placed on the timeline.
    struct TapBlock {
        int64_t firstSample = 0;
        uint32_t generation = 0;
        uint32_t frames = 0;
        float samples[2 * kMaxSpanFrames];
    };

    struct Queues {
        SpscQueue<AudioCommand>* commands;
        SpscQueue<AudioEvent>* events;
        SpscQueue<StereoFrame>* record;      // the final mix while recording
        SpscQueue<TapBlock>* tap = nullptr;  // one group's bus while it is tapped
    };

    MixRenderer(const MixerLayout& layout, int sampleRate, int maxVoices, Queues queues);

    // Interleaved stereo float; `frames` may be 0 to apply the commands that are due.
    void Render(float* out, int frames);

    // Samples rendered so far: where the next block starts on the timeline. Any thread.
    int64_t renderedFrames() const { return rendered_.load(std::memory_order_acquire); }
    // Recorded frames lost because the main thread did not drain the ring in time. Any thread.
    uint64_t droppedRecordFrames() const { return droppedRecord_.load(std::memory_order_relaxed); }

    // Commands that arrived after their sample had been rendered (window mode only). Any thread.
    uint64_t lateCommands() const { return lateCommands_.load(std::memory_order_relaxed); }
    // Tap blocks lost because the main thread did not drain the queue in time. Any thread.
    uint64_t droppedTapBlocks() const { return droppedTap_.load(std::memory_order_relaxed); }

    // A voice joining or leaving mid-note: long enough to take the click out, short enough to keep
    // the note's attack where it was.
    static constexpr double kVoiceFadeSeconds = 0.004;

  private:
    // What happens when a voice's fade out is over.
    enum class AfterFade : uint8_t { Nothing, Pause, Release };
    struct Voice {
        const int16_t* clip = nullptr;  // interleaved stereo PCM
        int64_t frames = 0;
        int64_t pos = 0;
        uint32_t generation = 0;
        float gain = 1.0f;
        int group = 0;
        bool loop = false;
        bool paused = false;
        bool active = false;
        float fade = 1.0f;  // the join/leave envelope
        float fadeStep = 0.0f;
        int fadeLeft = 0;
        int fadedOutFrames = 0;  // frames played since a pause began fading
        AfterFade afterFade = AfterFade::Nothing;
    };

    void PullCommands();
    void ApplyDueCommands();
    int64_t NextPendingTarget() const;
    void Apply(const AudioCommand& c);
    void ApplyToVoice(const AudioCommand& c, int64_t late);
    void ApplyGlobalPause(bool paused, int64_t late);
    void SkipTo(int64_t sample);
    void Start(uint32_t slot, const AudioCommand& c, int64_t late);
    void Release(uint32_t slot);
    // Moves a voice's position by `delta` samples (either way), wrapping loops; false if it ended.
    bool Shift(Voice& v, int64_t delta);
    void RenderSpan(float* out, int frames);
    void PushTap(const float* bus, int frames);
    bool MixVoice(Voice& v, float* bus, int frames);  // false when the voice ended
    void FadeIn(Voice& v) const;
    void FadeOut(Voice& v, AfterFade then) const;
    // Mixes the frames of a fade; false when the voice ended. `frames` is reduced by what it mixed.
    bool MixFading(Voice& v, float*& bus, int& frames);
    bool FinishFade(Voice& v);  // false when the faded voice is to be released

    int rampFrames_;
    int fadeFrames_;
    Queues queues_;
    std::vector<MixerGroupDesc> groups_;
    std::vector<GainRamp> gains_;
    std::vector<float> buses_;  // kMaxSpanFrames stereo frames per group
    std::vector<Voice> voices_;
    std::vector<uint32_t> active_;  // slots of active voices, in mixing order
    std::vector<AudioCommand> pending_;
    size_t pendingCount_ = 0;
    SoftLimiter limiter_;
    int64_t pos_ = 0;
    bool globalPaused_ = false;
    bool recording_ = false;
    // The tap: a group's bus before its level, through a limiter of its own that starts from the
    // master's state, so a tap of a mix that holds only that group is the mix, bit for bit.
    int tapGroup_ = -1;
    uint32_t tapGeneration_ = 0;
    SoftLimiter tapLimiter_;
    TapBlock tapBlock_;
    std::atomic<int64_t> rendered_{0};
    std::atomic<uint64_t> droppedRecord_{0};
    std::atomic<uint64_t> lateCommands_{0};
    std::atomic<uint64_t> droppedTap_{0};
};

}  // namespace engine
