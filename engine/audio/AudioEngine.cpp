/*
 * Keeps the main thread's model of every voice and mirrors each change to the renderer as a
 * stamped command. BeginFrame settles the frame's place on the timeline, calls such as Play then
 * update VoiceState and queue commands, and EndFrame flushes and drains the queues. Queries are
 * answered from the model, without waiting for audio. With a device, its thread renders; otherwise
 * EndFrame renders up to the frame's sample. Commands carry raw sample pointers, so a slot and its
 * clip stay reserved until the renderer's release event comes back.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/audio/WavFileWriter.h"
#include "engine/core/FiringContext.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// A full queue loses no command: Send keeps the rest in overflow_.
constexpr size_t kCommandCapacity = 16384;
constexpr size_t kRecordRingFrames = 1 << 19;  // about 11 s at 48 kHz between two drains
// Also the size of scratch_, so one lockstep render always fits the buffer.
constexpr int64_t kLockstepChunkFrames = 4096;
constexpr size_t kTapRingBlocks = 256;  // about 2.7 s at 48 kHz between two drains
// Limits how long StopRecording blocks when the device no longer pulls.
constexpr auto kRecordStopWait = std::chrono::seconds(2);

// The id goes into every voice handle, so a handle from an earlier engine fails in Resolve instead
// of reaching a voice of the new one.
std::atomic<uint32_t> nextEngineId{1};

// A path from the settings wins over the packaged layout. A file that fails to load is logged and
// replaced by the default, so a bad layout does not stop the engine from starting.
MixerLayout LoadLayout(const AudioSettings& settings) {
    std::string path = settings.mixerLayoutPath;
    if (path.empty()) {
        if (auto packaged = Resources::Instance().Resolve("audio/mixer", {".json"}))
            path = packaged->string();
    }
    if (path.empty()) return MixerLayout::Default();
    try {
        return MixerLayout::FromFile(path);
    } catch (const std::exception& e) {
        log::Error(std::string(e.what()) + "; using the built-in layout");
        return MixerLayout::Default();
    }
}

// Keeps sizes and rates usable for the queues, timeline and renderer built from them: 0 voices
// becomes 1, and 500000 Hz becomes 192000.
AudioSettings Sanitized(AudioSettings s) {
    s.sampleRate = std::clamp(s.sampleRate, 8000, 192000);
    s.bufferFrames = std::clamp(s.bufferFrames, 16, 8192);
    s.maxVoices = std::clamp(s.maxVoices, 1, 4096);
    return s;
}

}  // namespace

// Starts out in lockstep and changes over only if a device starts. The event queue has one place
// per voice, as a slot is not reused before its release is drained, and 64 more for other events.
AudioEngine::AudioEngine(Mode mode, AudioSettings settings, std::unique_ptr<AudioDevice> device)
    : mode_(mode),
      settings_(Sanitized(std::move(settings))),
      id_(nextEngineId.fetch_add(1)),
      mixer_(LoadLayout(settings_)),
      commands_(kCommandCapacity),
      events_(static_cast<size_t>(settings_.maxVoices) + 64),
      recordRing_(kRecordRingFrames),
      tapRing_(kTapRingBlocks),
      renderer_(
          std::make_unique<MixRenderer>(mixer_.layout(), settings_.sampleRate, settings_.maxVoices,
                                        MixRenderer::Queues{&commands_, &events_, &recordRing_, &tapRing_})),
      timeline_(settings_.sampleRate, settings_.bufferFrames, settings_.EffectiveLookAhead(), true),
      voices_(static_cast<size_t>(settings_.maxVoices)),
      scratch_(static_cast<size_t>(kLockstepChunkFrames)) {
    // Pushed from the highest down, so that pop_back hands out slot 0 first. The test runs before
    // the decrement, so the unsigned counter never enters the body wrapped around.
    for (uint32_t slot = static_cast<uint32_t>(voices_.size()); slot-- > 0;) freeSlots_.push_back(slot);
    mixer_.SetListener([this](int group, float gain) {
        AudioCommand c = FrameCommand(AudioCommandType::SetGroupGain);
        c.group = static_cast<int16_t>(group);
        c.value = gain;
        Send(c);
    });

    if (mode_ == Mode::Window) {
        std::string error = "none given";
        // The device may call DeviceRender before Start returns. That works because the renderer
        // and its queues already exist and the callback uses nothing else of the engine.
        if (device && device->Start(settings_, &AudioEngine::DeviceRender, this, &error)) {
            device_ = std::move(device);
            // Changes to the device clock only after a successful start. After a failed one the
            // timeline stays in lockstep, so voices still advance and end, unheard.
            timeline_ = AudioTimeline(settings_.sampleRate, settings_.bufferFrames,
                                      settings_.EffectiveLookAhead(), false);
            log::Info("AUDIO: playing through " + device_->Describe());
        } else {
            log::Warning("AUDIO: no audio device (" + error + "); running silent");
        }
    }
    current_ = this;
}

AudioEngine::~AudioEngine() {
    // Once Stop returns no render call is running, so this thread may call the renderer itself
    // below.
    if (device_) device_->Stop();
    device_.reset();
    if (recordSink_) {
        AudioCommand c;
        c.type = AudioCommandType::StopRecord;
        c.target = 0;  // at once: the device is gone
        Send(c);
        FlushOverflow();
        // A render of zero frames takes in the queued stop without producing sound;
        // FinishRecording can then write what is left in the ring.
        renderer_->Render(nullptr, 0);
        FinishRecording();
    }
    StopGroupRecording();
    // A newer engine may have taken over current_ and must keep it.
    if (current_ == this) current_ = nullptr;
}

// Runs on the device's thread. It may touch only renderer_, since the voice model and timeline
// belong to the main thread and have no lock.
void AudioEngine::DeviceRender(void* user, float* out, int frames) {
    static_cast<AudioEngine*>(user)->renderer_->Render(out, frames);
}

// --- Frame ---

void AudioEngine::BeginFrame(double realTime, float timeScale) {
    timeScale_ = timeScale;
    // Comes first so that slots released since the last frame are free for this frame's Play
    // calls.
    DrainEvents();
    timeline_.BeginFrame(realTime, renderer_->renderedFrames());
    // After a stall the timeline asks for a jump. The destination travels in `position`, because
    // `target` says when the command takes effect.
    if (auto skip = timeline_.TakeSkipRequest()) {
        AudioCommand c;
        c.type = AudioCommandType::SkipTo;
        c.target = 0;  // at once
        c.position = *skip;
        Send(c);
    }
    ReportResyncs();
}

void AudioEngine::EndFrame() {
    // Goes before the lockstep render, so that parked commands have a chance to take effect in
    // this frame.
    FlushOverflow();
    if (timeline_.lockstep()) RenderUpTo(timeline_.frameSample());
    DrainEvents();
    DrainRecording();
    DrainTap();
    // The acknowledgement means every recorded sample was already in the ring, so the file can be
    // closed without losing its end.
    if (recordStopPending_ && recordStopAcked_) FinishRecording();
}

// Renders in chunks and empties the rings after each, so a long frame does not overfill them. From
// 0 to 10000 the passes are 4096, 4096, 1808 and 0 frames; the closing empty pass lets the
// renderer see commands flushed after the last full one.
void AudioEngine::RenderUpTo(int64_t sample) {
    for (;;) {
        const int64_t rendered = renderer_->renderedFrames();
        const int64_t n = std::min(sample - rendered, kLockstepChunkFrames);
        renderer_->Render(&scratch_[0].left, static_cast<int>(std::max<int64_t>(n, 0)));
        DrainRecording();
        DrainTap();
        FlushOverflow();
        if (n <= 0) break;
    }
}

void AudioEngine::ReportResyncs() {
    const int n = timeline_.resyncCount();
    // Powers of two only: a device that keeps slipping must not flood the log.
    if (n > reportedResyncs_ && (n & (n - 1)) == 0) {
        // Counts 1, 2, 4 and 8 get here: 4 & 3 is 0, while 6 & 5 is 4 and stays quiet.
        log::Warning("AUDIO: re-synchronised with the device clock (" + std::to_string(n) +
                     " times so far, device rate x" + std::to_string(timeline_.rateRatio()) + ")");
    }
    reportedResyncs_ = n;
}

// --- Commands ---

void AudioEngine::Send(AudioCommand c) {
    // Once anything waits in overflow_, new commands line up behind it even if the queue has room
    // again; otherwise a Stop could overtake its own Play.
    if (!overflow_.empty() || !commands_.TryPush(c)) overflow_.push_back(c);
}

void AudioEngine::FlushOverflow() {
    if (overflow_.empty()) return;
    // Only the commands the queue accepted are erased; the rest keep their order for the next
    // flush.
    const size_t n = commands_.PushBulk(overflow_.data(), overflow_.size());
    overflow_.erase(overflow_.begin(), overflow_.begin() + static_cast<std::ptrdiff_t>(n));
}

// All commands of one frame share its sample, so changes made together take effect together.
AudioCommand AudioEngine::FrameCommand(AudioCommandType type) const {
    AudioCommand c;
    c.type = type;
    c.target = timeline_.frameSample();
    return c;
}

AudioCommand AudioEngine::VoiceCommand(AudioCommandType type, AudioVoiceHandle h) const {
    AudioCommand c = FrameCommand(type);
    c.slot = h.slot;
    c.generation = h.generation;
    return c;
}

void AudioEngine::DrainEvents() {
    AudioEvent e;
    while (events_.TryPop(e)) {
        if (e.type == AudioEventType::RecordStopped) {
            // The sequence number filters out a late answer to an earlier stop that had timed out,
            // which must not end the current wait.
            if (e.generation == recordStopSeq_) recordStopAcked_ = true;
            continue;
        }
        VoiceState& v = voices_[e.slot];
        // Ignores a release that does not match the slot's present use.
        if (!v.reserved || v.generation != e.generation) continue;
        v.reserved = false;
        v.live = false;
        // The audio thread has let go of the samples, so the main thread may drop its reference,
        // and free the clip if it was the last.
        v.clip.reset();
        v.name.clear();
        freeSlots_.push_back(e.slot);
    }
}

// Inside a firing callback the start is moved back by the callback's lateness, so the sound lines
// up with when it was due, not with the frame that noticed.
int64_t AudioEngine::PlacementSample() const {
    const FiringContext* firing = FiringContext::Current();
    if (!firing) return timeline_.frameSample();
    return PlacementSample(ScheduledStart{firing->lateness, firing->realTime});
}

int64_t AudioEngine::PlacementSample(const ScheduledStart& at) const {
    const int64_t stamp = timeline_.frameSample();
    if (at.lateness <= 0) return stamp;
    // Lateness in game time is converted to real time: 0.02 s at time scale 0.5 is 0.04 s. At
    // scale 0 it counts as no lateness.
    const double lateReal = at.realTime ? at.lateness : (timeScale_ > 0 ? at.lateness / timeScale_ : 0.0);
    // Never before a global pause or resume: the voice would be credited time it did not play.
    return std::clamp(timeline_.SampleBefore(lateReal), pauseChangeSample_, stamp);
}

// --- Voices ---

AudioEngine::VoiceState* AudioEngine::Resolve(AudioVoiceHandle h) {
    return const_cast<VoiceState*>(static_cast<const AudioEngine*>(this)->Resolve(h));
}

// A handle is good only for its own engine, an existing slot and the same generation. The voice
// found may already have stopped and be waiting for its release, so callers also check live or
// Alive.
const AudioEngine::VoiceState* AudioEngine::Resolve(AudioVoiceHandle h) const {
    if (h.engine != id_ || h.slot >= voices_.size()) return nullptr;
    const VoiceState& v = voices_[h.slot];
    return v.reserved && v.generation == h.generation ? &v : nullptr;
}

// A running voice moves one clip frame per timeline sample: anchored at frame 1000 on sample
// 48000, it is at 1480 on sample 48480. Paused voices stay at the anchor, and a sample before the
// anchor counts as no progress.
int64_t AudioEngine::RawPosition(const VoiceState& v, int64_t sample) const {
    if (v.paused || paused_) return v.anchorPos;
    return v.anchorPos + std::max<int64_t>(0, sample - v.anchorSample);
}

// For a 1000-frame clip, raw position 1200 gives 200 when looping and 1000, the end, when not. The
// modulo relies on Play refusing empty clips.
int64_t AudioEngine::ClipPosition(const VoiceState& v, int64_t sample) const {
    const int64_t raw = RawPosition(v, sample);
    const int64_t frames = v.clip->samples();
    return v.loop ? raw % frames : std::min(raw, frames);
}

// A one-shot ends here by arithmetic, possibly before its release event arrives, so it can be over
// while its slot is still reserved.
bool AudioEngine::Alive(const VoiceState& v) const {
    return v.live && (v.loop || RawPosition(v, timeline_.frameSample()) < v.clip->samples());
}

// The position must be worked out from the old anchor before the anchor moves. Call it before
// changing loop or a pause flag, since ClipPosition depends on them.
void AudioEngine::Rebase(VoiceState& v, int64_t sample) {
    v.anchorPos = ClipPosition(v, sample);
    v.anchorSample = sample;
}

// Group 0 is the master bus, used for an empty name and, with a warning, for an unknown one.
int AudioEngine::ResolveGroup(std::string_view name) const {
    if (name.empty()) return 0;
    const int g = mixer_.FindGroup(name);
    if (g < 0) log::Warning("AUDIO: no mixer group '" + std::string(name) + "'; playing on the master bus");
    return std::max(g, 0);
}

AudioVoiceHandle AudioEngine::Play(const AudioClipPtr& clip, const VoiceOptions& options) {
    if (!clip || clip->samples() <= 0) {
        log::Warning("AUDIO: Play" + (options.name.empty() ? "" : " on '" + options.name + "'") +
                     " ignored: no clip");
        return {};
    }
    // Positions count one clip frame per mixer sample, so a clip at another rate would play at the
    // wrong speed and pitch.
    if (clip->sampleRate() != settings_.sampleRate) {
        log::Error("AUDIO: clip '" + clip->name() + "' is at " + std::to_string(clip->sampleRate()) +
                   " Hz but the mixer runs at " + std::to_string(settings_.sampleRate) +
                   " Hz; load it at the mixer's rate");
        return {};
    }
    // Voices that have ended but whose release is not yet drained still hold their slots and count
    // as busy.
    if (freeSlots_.empty()) {
        log::Warning("AUDIO: all " + std::to_string(voices_.size()) + " voices are busy; '" + clip->name() +
                     "' not played");
        return {};
    }
    const uint32_t slot = freeSlots_.back();
    freeSlots_.pop_back();
    VoiceState& v = voices_[slot];
    // Makes handles from the slot's earlier use fail in Resolve.
    v.generation++;
    v.reserved = v.live = true;
    v.paused = false;
    v.loop = options.loop;
    v.group = ResolveGroup(options.group);
    v.volume = options.volume;
    v.clip = clip;
    v.name = options.name;
    v.anchorSample = options.at ? PlacementSample(*options.at) : PlacementSample();
    const int64_t start = std::llround(std::max(0.0, options.startTime) * settings_.sampleRate);
    // With a 1000-frame clip, a start at frame 1200 becomes 200 for a loop. A one-shot is held at
    // 999, so it still starts and then ends in the normal way.
    v.anchorPos = v.loop ? start % clip->samples() : std::min(start, clip->samples() - 1);
    // Slots are reused in no useful order, so Snapshot sorts by this number to list voices as they
    // were started.
    v.order = nextOrder_++;

    AudioCommand c;
    c.type = AudioCommandType::Play;
    c.flag = v.loop;
    c.group = static_cast<int16_t>(v.group);
    c.slot = slot;
    c.generation = v.generation;
    c.target = v.anchorSample;
    c.position = v.anchorPos;
    c.value = v.volume;
    // A raw pointer, kept valid by v.clip until the VoiceReleased event is drained.
    c.clip = clip->data();
    c.clipFrames = clip->samples();
    Send(c);
    return {id_, slot, v.generation};
}

void AudioEngine::Stop(AudioVoiceHandle h) {
    VoiceState* v = Resolve(h);
    if (!v || !v->live) return;
    // The voice counts as dead from now on, but slot and clip stay reserved, as the audio thread
    // may still be reading the samples.
    v->live = false;
    Send(VoiceCommand(AudioCommandType::Stop, h));
}

void AudioEngine::Pause(AudioVoiceHandle h) {
    VoiceState* v = Resolve(h);
    if (!v || !Alive(*v) || v->paused) return;
    // Must run before paused is set, because RawPosition of a paused voice returns the old anchor
    // and the progress since then would be lost.
    Rebase(*v, timeline_.frameSample());
    v->paused = true;
    Send(VoiceCommand(AudioCommandType::Pause, h));
}

void AudioEngine::UnPause(AudioVoiceHandle h) {
    VoiceState* v = Resolve(h);
    if (!v || !Alive(*v) || !v->paused) return;
    v->paused = false;
    // anchorPos already holds the paused position; moving only the sample keeps the paused time
    // from counting as played.
    v->anchorSample = timeline_.frameSample();
    Send(VoiceCommand(AudioCommandType::UnPause, h));
}

// Times past the end stop at the last frame, for loops too: unlike in Play, they do not wrap.
void AudioEngine::SetTime(AudioVoiceHandle h, double seconds) {
    VoiceState* v = Resolve(h);
    if (!v || !Alive(*v)) return;
    const int64_t frames = v->clip->samples();
    const int64_t pos =
        std::clamp<int64_t>(std::llround(std::max(0.0, seconds) * settings_.sampleRate), 0, frames - 1);
    v->anchorPos = pos;
    v->anchorSample = timeline_.frameSample();
    AudioCommand c = VoiceCommand(AudioCommandType::Seek, h);
    c.position = pos;
    Send(c);
}

void AudioEngine::SetVolume(AudioVoiceHandle h, float volume) {
    VoiceState* v = Resolve(h);
    // Setting the same volume again sends nothing, so calling this every frame does not fill the
    // queue.
    if (!v || !v->live || v->volume == volume) return;
    v->volume = volume;
    AudioCommand c = VoiceCommand(AudioCommandType::SetVolume, h);
    c.value = volume;
    Send(c);
}

void AudioEngine::SetLoop(AudioVoiceHandle h, bool loop) {
    VoiceState* v = Resolve(h);
    if (!v || !Alive(*v) || v->loop == loop) return;
    // Folds finished passes away: raw 2500 in a 1000-frame loop becomes 500. Without this, turning
    // the loop off would put the voice past its end at once.
    Rebase(*v, timeline_.frameSample());
    v->loop = loop;
    AudioCommand c = VoiceCommand(AudioCommandType::SetLoop, h);
    c.flag = loop;
    Send(c);
}

void AudioEngine::SetGroup(AudioVoiceHandle h, std::string_view group) {
    VoiceState* v = Resolve(h);
    if (!v || !v->live) return;
    v->group = ResolveGroup(group);
    AudioCommand c = VoiceCommand(AudioCommandType::SetGroup, h);
    c.group = static_cast<int16_t>(v->group);
    Send(c);
}

void AudioEngine::SetName(AudioVoiceHandle h, std::string name) {
    if (VoiceState* v = Resolve(h)) v->name = std::move(name);
}

bool AudioEngine::IsAlive(AudioVoiceHandle h) const {
    const VoiceState* v = Resolve(h);
    return v && Alive(*v);
}

bool AudioEngine::IsPaused(AudioVoiceHandle h) const {
    const VoiceState* v = Resolve(h);
    return v && Alive(*v) && v->paused;
}

double AudioEngine::Time(AudioVoiceHandle h) const {
    const VoiceState* v = Resolve(h);
    if (!v || !Alive(*v)) return 0.0;
    return static_cast<double>(ClipPosition(*v, timeline_.frameSample())) / settings_.sampleRate;
}

int AudioEngine::liveVoiceCount() const {
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [this](const VoiceState& v) { return v.reserved && Alive(v); }));
}

// The requested pause and the hold are kept apart, and sound resumes only when both are off.
// Ending a hold therefore does not cancel a pause the game asked for.
void AudioEngine::SetPaused(bool paused) {
    pauseRequested_ = paused;
    ApplyPause(pauseRequested_ || held_);
}

void AudioEngine::SetHeld(bool held) {
    held_ = held;
    ApplyPause(pauseRequested_ || held_);
}

void AudioEngine::ApplyPause(bool paused) {
    if (paused == paused_) return;
    const int64_t stamp = timeline_.frameSample();
    // Runs while paused_ still has its old value. On pausing it freezes the position reached; on
    // resuming it carries the frozen position to the present sample, so the gap is not counted.
    for (VoiceState& v : voices_)
        if (v.reserved && v.live) Rebase(v, stamp);
    paused_ = paused;
    // Becomes the earliest sample at which PlacementSample may put a late start.
    pauseChangeSample_ = stamp;
    AudioCommand c = FrameCommand(AudioCommandType::SetGlobalPause);
    c.flag = paused;
    Send(c);
}

// --- Recording ---

bool AudioEngine::StartRecording(const std::string& wavPath) {
    std::string error;
    auto writer = WavFileWriter::Create(wavPath, settings_.sampleRate, &error);
    if (!writer) {
        log::Error("AUDIO: cannot record: " + error);
        return false;
    }
    log::Info("AUDIO: recording the mix to '" + wavPath + "'");
    return StartRecording(std::move(writer));
}

// Takes over the sink. A recording still running is finished first, so its file is closed before
// the new one begins.
bool AudioEngine::StartRecording(std::unique_ptr<AudioRecordSink> sink) {
    if (!sink) return false;
    if (recordSink_) StopRecording();
    if (recordSink_) FinishRecording();  // a stop left pending mid-frame
    recordSink_ = std::move(sink);
    recordStopAcked_ = recordStopPending_ = false;
    Send(FrameCommand(AudioCommandType::StartRecord));
    return true;
}

void AudioEngine::StopRecording() {
    if (!recordSink_ || recordStopPending_) return;
    AudioCommand c = FrameCommand(AudioCommandType::StopRecord);
    // A new number for each stop, which the RecordStopped event must echo before DrainEvents
    // accepts it.
    c.generation = ++recordStopSeq_;
    recordStopAcked_ = false;
    Send(c);
    FlushOverflow();
    recordStopPending_ = true;
    if (timeline_.lockstep()) {
        // Mid-frame the frame's own samples are still to come: EndFrame finishes the file.
        if (renderer_->renderedFrames() < timeline_.frameSample()) return;
        // The renderer has already reached this frame's sample, so an empty render handles the
        // stop, and DrainEvents picks up its answer straight away.
        renderer_->Render(nullptr, 0);
        DrainEvents();
    } else {
        const auto deadline = std::chrono::steady_clock::now() + kRecordStopWait;
        // Blocks the main thread until the device's thread answers or the time runs out. The ring
        // is emptied meanwhile so that it does not fill up during the wait.
        while (!recordStopAcked_ && std::chrono::steady_clock::now() < deadline) {
            DrainRecording();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            DrainEvents();
        }
        if (!recordStopAcked_)
            log::Warning("AUDIO: the device did not reach the end of the recording; cut short");
    }
    FinishRecording();
}

void AudioEngine::DrainRecording() {
    // Without a sink, leftover frames are thrown away so that they cannot end up in the next
    // recording.
    if (!recordSink_) {
        StereoFrame discard[256];
        while (recordRing_.PopBulk(discard, 256) > 0) {
        }
        return;
    }
    StereoFrame chunk[1024];
    while (size_t n = recordRing_.PopBulk(chunk, 1024)) recordSink_->Write(&chunk[0].left, n);
}

void AudioEngine::FinishRecording() {
    if (!recordSink_) return;
    // One last drain, so that frames still in the ring reach the sink before it is closed.
    DrainRecording();
    recordSink_->Finish();
    recordSink_.reset();
    recordStopPending_ = false;
    if (const uint64_t lost = renderer_->droppedRecordFrames())
        log::Warning("AUDIO: the recording lost " + std::to_string(lost) + " frames (main thread too slow)");
}

// --- Group recording ---

bool AudioEngine::StartGroupRecording(std::string_view group, std::unique_ptr<AudioRecordSink> sink) {
    if (!sink) return false;
    const int g = mixer_.FindGroup(group);
    // Unlike Play, an unknown group is refused and not sent to the master bus. The check precedes
    // StopGroupRecording, so a wrong name leaves a running recording alone.
    if (g < 0) {
        log::Error("AUDIO: cannot record the group '" + std::string(group) +
                   "': the mixer has no such group");
        return false;
    }
    StopGroupRecording();
    tapSink_ = std::move(sink);
    // -1 means no block has arrived yet; the first one sets the real start.
    tapNextSample_ = -1;
    AudioCommand c = FrameCommand(AudioCommandType::StartTap);
    c.group = static_cast<int16_t>(g);
    // Lets DrainTap tell this recording's blocks from older ones still in the ring.
    c.generation = ++tapGeneration_;
    Send(c);
    return true;
}

// Does not wait for the audio thread: blocks already queued are written, and later ones are
// dropped because the sink is gone.
void AudioEngine::StopGroupRecording() {
    if (!tapSink_) return;
    Send(FrameCommand(AudioCommandType::StopTap));
    DrainTap();
    tapSink_->Finish();
    tapSink_.reset();
}

void AudioEngine::DrainTap() {
    MixRenderer::TapBlock block;
    while (tapRing_.TryPop(block)) {
        if (!tapSink_ || block.generation != tapGeneration_) continue;
        if (tapNextSample_ < 0) {
            tapSink_->Begin(block.firstSample);
            tapNextSample_ = block.firstSample;
        }
        // Blocks the audio thread could not queue come back as silence, so the timeline holds.
        static const float silence[2 * MixRenderer::kMaxSpanFrames] = {};
        // If 4800 is next and the block starts at 6000, 1200 frames of silence are written, in
        // pieces no longer than the static buffer.
        while (tapNextSample_ < block.firstSample) {
            const int64_t n =
                std::min<int64_t>(block.firstSample - tapNextSample_, MixRenderer::kMaxSpanFrames);
            tapSink_->Write(silence, static_cast<size_t>(n));
            tapNextSample_ += n;
        }
        tapSink_->Write(block.samples, block.frames);
        tapNextSample_ += block.frames;
    }
}

// --- Snapshot ---

nlohmann::json AudioEngine::Snapshot() const {
    std::vector<const VoiceState*> live;
    for (const VoiceState& v : voices_)
        if (v.reserved && Alive(v)) live.push_back(&v);
    std::sort(live.begin(), live.end(),
              [](const VoiceState* a, const VoiceState* b) { return a->order < b->order; });
    nlohmann::json out = nlohmann::json::array();
    for (const VoiceState* v : live) {
        // "playing" reflects the voice's own pause only, so it stays true during a global pause,
        // while "time" stands still.
        out.push_back({{"name", v->name},
                       {"clip", v->clip->name()},
                       {"group", mixer_.layout().groups()[v->group].name},
                       {"playing", !v->paused},
                       {"time", static_cast<double>(ClipPosition(*v, timeline_.frameSample())) /
                                    settings_.sampleRate}});
    }
    return out;
}

}  // namespace engine
