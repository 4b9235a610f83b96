// The audio system the application owns: the mixer, the voices, the device and the clock that
// ties audio to frames. Main thread only (except what the device thread calls itself).
//
// Each frame the application calls BeginFrame(realTime, timeScale) before anything can issue a
// command, and EndFrame() after everything has. Every command issued in between is stamped with
// the frame's one sample on the audio timeline (see AudioTimeline), so they all take effect on the
// same output sample. A Play can name the moment it should have started (VoiceOptions::At, a
// scheduled start); by default a Play issued while a delayed call fires (FiringContext::Current()
// set) takes the firing's due time. Either way it is moved back onto that moment, so a beat lands
// on its grid however late the frame was; if that sample has already been rendered the voice
// starts at once, that far into its clip.
//
// Positions are answered on the main thread from the same timeline: a voice's time is its clip
// position at the frame's sample, so voices started on one boundary always report the same time.
//
// Modes:
//  Window    plays through an AudioDevice on the device's thread. With no device, or one that
//            fails to open, it runs exactly like Headless but plays nothing (a log line says so).
//  Headless  renders in lockstep: EndFrame renders the frame's own span of samples on the main
//            thread. Deterministic: the same frames and commands give the same bits.
//
// Clips stay alive while a voice uses them: the engine holds a reference until the audio thread
// reports, through its event queue, that it has let go of the voice.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCommand.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioRecordSink.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioTimeline.h"
#include "engine/audio/AudioVoiceHandle.h"
#include "engine/audio/MixRenderer.h"
#include "engine/audio/SpscQueue.h"
#include "engine/audio/StereoFrame.h"

namespace engine {

class AudioEngine {
  public:
    enum class Mode { Window, Headless };

    explicit AudioEngine(Mode mode, AudioSettings settings = {},
                         std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // The engine scene components talk to: the most recent one constructed, or MakeCurrent's.
    static AudioEngine* Current() { return current_; }
    void MakeCurrent() { current_ = this; }

    // --- Frame ---
    // realTime: the frame's real-time clock (seconds, as the World advances it).
    void BeginFrame(double realTime, float timeScale);
    void EndFrame();

    // --- Voices ---
    // An empty handle (and a log line) when the clip is missing, at another rate, or every voice
    // is busy.
    AudioVoiceHandle Play(const AudioClipPtr& clip, const VoiceOptions& options = {});
    void Stop(AudioVoiceHandle voice);
    void Pause(AudioVoiceHandle voice);
    void UnPause(AudioVoiceHandle voice);
    void SetTime(AudioVoiceHandle voice, double seconds);
    void SetVolume(AudioVoiceHandle voice, float volume);
    void SetLoop(AudioVoiceHandle voice, bool loop);
    void SetGroup(AudioVoiceHandle voice, std::string_view group);
    void SetName(AudioVoiceHandle voice, std::string name);
    // Started, not stopped and not past its end (paused counts as alive).
    bool IsAlive(AudioVoiceHandle voice) const;
    bool IsPlaying(AudioVoiceHandle voice) const { return IsAlive(voice) && !IsPaused(voice); }
    bool IsPaused(AudioVoiceHandle voice) const;
    // Seconds into the clip at this frame's sample; 0 for a voice that is not alive.
    double Time(AudioVoiceHandle voice) const;
    int liveVoiceCount() const;

    // Freezes every voice where it is (positions hold); new voices wait too.
    void SetPaused(bool paused);
    // Whether the audio stands still: paused, or held.
    bool paused() const { return paused_; }
    // A hold (a full-screen ad) freezes the audio whatever the game asks; SetPaused meanwhile takes
    // effect at the release, so the game comes back to the pause it asked for last.
    void SetHeld(bool held);
    bool pauseRequested() const { return pauseRequested_; }

    AudioMixer& mixer() { return mixer_; }
    const AudioMixer& mixer() const { return mixer_; }

    // --- Recording: the final mix from this frame's sample to the one StopRecording is called on.
    bool StartRecording(const std::string& wavPath);
    bool StartRecording(std::unique_ptr<AudioRecordSink> sink);
    // The file is complete when this returns (called mid-frame in lockstep: at that frame's end).
    void StopRecording();
    bool recording() const { return recordSink_ != nullptr; }

    // --- Group recording: one mixer group's bus (what its voices play, before its own level and
    // its parents'), from this frame's sample on, gaps the audio thread dropped filled with silence.
    // Runs beside the final-mix recording. False (and a log line) for an unknown group.
    bool StartGroupRecording(std::string_view group, std::unique_ptr<AudioRecordSink> sink);
    // Finishes the sink with what has arrived; later samples are not delivered.
    void StopGroupRecording();
    bool groupRecording() const { return tapSink_ != nullptr; }

    // The timeline sample a Play issued now would start on: the frame's sample, moved back onto
    // the grid when a delayed call is firing late.
    int64_t PlacementSample() const;
    // The sample of a start scheduled that far behind the frame: never before the frame's sample
    // moved back by it, nor before the latest global pause or resume.
    int64_t PlacementSample(const ScheduledStart& at) const;

    // [{"name","clip","group","playing","time"}] for every live voice, oldest first.
    nlohmann::json Snapshot() const;

    Mode mode() const { return mode_; }
    bool hasDevice() const { return device_ != nullptr; }
    const AudioSettings& settings() const { return settings_; }
    int sampleRate() const { return settings_.sampleRate; }
    int64_t frameSample() const { return timeline_.frameSample(); }
    int64_t renderedFrames() const { return renderer_->renderedFrames(); }
    // Commands that reached the audio thread after their sample (placed as if on time).
    uint64_t lateCommands() const { return renderer_->lateCommands(); }
    const AudioTimeline& timeline() const { return timeline_; }

  private:
    void ApplyPause(bool paused);
    struct VoiceState {
        uint32_t generation = 0;
        bool reserved = false;  // until the audio thread hands the slot back
        bool live = false;      // not stopped (it may still have run past its end)
        bool paused = false;
        bool loop = false;
        int group = 0;
        float volume = 1.0f;
        AudioClipPtr clip;
        std::string name;
        int64_t anchorSample = 0;  // timeline sample where anchorPos held
        int64_t anchorPos = 0;     // clip frame, unwrapped
        uint64_t order = 0;
    };

    static void DeviceRender(void* user, float* out, int frames);

    VoiceState* Resolve(AudioVoiceHandle h);
    const VoiceState* Resolve(AudioVoiceHandle h) const;
    bool Alive(const VoiceState& v) const;
    int64_t RawPosition(const VoiceState& v, int64_t sample) const;
    int64_t ClipPosition(const VoiceState& v, int64_t sample) const;
    void Rebase(VoiceState& v, int64_t sample);
    int ResolveGroup(std::string_view name) const;
    void Send(AudioCommand c);
    AudioCommand FrameCommand(AudioCommandType type) const;
    AudioCommand VoiceCommand(AudioCommandType type, AudioVoiceHandle h) const;
    void FlushOverflow();
    void DrainEvents();
    void DrainRecording();
    void DrainTap();
    void RenderUpTo(int64_t sample);
    void FinishRecording();
    void ReportResyncs();

    static inline AudioEngine* current_ = nullptr;

    Mode mode_;
    AudioSettings settings_;
    uint32_t id_;
    AudioMixer mixer_;
    SpscQueue<AudioCommand> commands_;
    SpscQueue<AudioEvent> events_;
    SpscQueue<StereoFrame> recordRing_;
    SpscQueue<MixRenderer::TapBlock> tapRing_;
    std::unique_ptr<MixRenderer> renderer_;
    std::unique_ptr<AudioDevice> device_;
    AudioTimeline timeline_;
    std::vector<AudioCommand> overflow_;
    std::vector<VoiceState> voices_;
    std::vector<uint32_t> freeSlots_;
    std::vector<StereoFrame> scratch_;
    std::unique_ptr<AudioRecordSink> recordSink_;
    std::unique_ptr<AudioRecordSink> tapSink_;
    uint32_t tapGeneration_ = 0;
    int64_t tapNextSample_ = -1;  // -1 until the first block of the current tap
    bool recordStopAcked_ = false;
    bool recordStopPending_ = false;
    uint32_t recordStopSeq_ = 0;
    float timeScale_ = 1.0f;
    bool paused_ = false;
    bool pauseRequested_ = false;
    bool held_ = false;
    int64_t pauseChangeSample_ = 0;
    uint64_t nextOrder_ = 0;
    int reportedResyncs_ = 0;
};

}  // namespace engine
