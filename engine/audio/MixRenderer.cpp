/*
 * Mixes a block by cutting it into spans at the samples where commands fall due. Render alternates
 * between taking and applying commands, which edit the voices, gains, tap and record state, and
 * RenderSpan, which sums the voices into group buses, folds those into the master and limits the
 * result. pos_ ties the two halves together: it is the sample the next span starts on, so it
 * decides which commands are due and how late they are. Helpers that move or mix a voice return
 * false once it is over, and the caller then hands its slot to Release.
 */
#include "engine/audio/MixRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Decibels.h"

namespace engine {
namespace {

// Long enough to hide a step, short enough that a mute feels instant.
constexpr double kGainRampSeconds = 0.005;
constexpr size_t kPendingCapacity = 4096;

}  // namespace

MixRenderer::MixRenderer(const MixerLayout& layout, int sampleRate, int maxVoices, Queues queues)
    : rampFrames_(static_cast<int>(kGainRampSeconds * sampleRate)),
      fadeFrames_(std::max(1, static_cast<int>(kVoiceFadeSeconds * sampleRate))),
      queues_(queues),
      groups_(layout.groups()),
      buses_(groups_.size() * kMaxSpanFrames * 2, 0.0f),
      voices_(static_cast<size_t>(maxVoices)),
      pending_(kPendingCapacity),
      limiter_(sampleRate),
      tapLimiter_(sampleRate) {
    // A slot is in active_ at most once, since Start releases a busy slot before adding it again,
    // so this capacity is enough for push_back not to allocate while rendering.
    active_.reserve(voices_.size());
    for (const auto& g : groups_) {
        gains_.emplace_back(1.0f);
        // A ramp of 0 frames lands at once, so the first block already plays at the layout's level
        // instead of gliding there from 1.0; -20 dB, for example, starts at a gain of 0.1.
        gains_.back().SetTarget(DecibelsToGain(g.volumeDb), 0);
    }
}

void MixRenderer::Render(float* out, int frames) {
    int done = 0;
    for (;;) {
        PullCommands();
        ApplyDueCommands();
        if (done >= frames) break;
        const int64_t next = NextPendingTarget();
        // A skip applied above moves the timeline on, which can make commands kept in the same
        // pass due as well: apply those before rendering anything.
        if (next <= pos_) continue;
        // With pos_ at 1000, 1024 frames to fill and one command due at 1300, the spans are 300,
        // 512 and 212 frames. The upper bound also keeps a span within the buses and the tap
        // block.
        int span = std::min(frames - done, kMaxSpanFrames);
        if (next - pos_ < span) span = static_cast<int>(next - pos_);
        RenderSpan(out + 2 * done, span);
        done += span;
        pos_ += span;
    }
    // Published once per call, after the last span, so other threads see the count move by whole
    // blocks. The release order pairs with the acquire load in renderedFrames().
    rendered_.store(pos_, std::memory_order_release);
}

void MixRenderer::PullCommands() {
    pendingCount_ += queues_.commands->PopBulk(&pending_[pendingCount_], pending_.size() - pendingCount_);
}

// Due commands run in the order they arrived, not by target, and the rest are packed to the front
// in the same order. pos_ is read afresh for each one because a SkipTo in the list can make the
// commands after it due.
void MixRenderer::ApplyDueCommands() {
    size_t keep = 0;
    for (size_t i = 0; i < pendingCount_; ++i) {
        if (pending_[i].target <= pos_)
            Apply(pending_[i]);
        else
            pending_[keep++] = pending_[i];
    }
    pendingCount_ = keep;
}

int64_t MixRenderer::NextPendingTarget() const {
    int64_t next = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < pendingCount_; ++i) next = std::min(next, pending_[i].target);
    return next;
}

void MixRenderer::Apply(const AudioCommand& c) {
    const int64_t late = pos_ - c.target;
    if (late > 0) lateCommands_.fetch_add(1, std::memory_order_relaxed);
    switch (c.type) {
        case AudioCommandType::Play:
            Start(c.slot, c, late);
            break;
        case AudioCommandType::SetGroupGain:
            if (c.group >= 0 && static_cast<size_t>(c.group) < gains_.size())
                gains_[c.group].SetTarget(c.value, rampFrames_);
            break;
        case AudioCommandType::SetGlobalPause:
            ApplyGlobalPause(c.flag, late);
            break;
        case AudioCommandType::StartRecord:
            recording_ = true;
            break;
        case AudioCommandType::StopRecord:
            recording_ = false;
            queues_.events->TryPush({AudioEventType::RecordStopped, 0, c.generation, pos_});
            break;
        case AudioCommandType::SkipTo:
            SkipTo(c.position);
            break;
        case AudioCommandType::StartTap:
            tapGroup_ = (c.group >= 0 && static_cast<size_t>(c.group) < groups_.size()) ? c.group : -1;
            tapGeneration_ = c.generation;
            tapLimiter_ = limiter_;
            break;
        case AudioCommandType::StopTap:
            tapGroup_ = -1;
            break;
        default:
            ApplyToVoice(c, late);
            break;
    }
}

void MixRenderer::ApplyToVoice(const AudioCommand& c, int64_t late) {
    if (c.slot >= voices_.size()) return;
    Voice& v = voices_[c.slot];
    if (!v.active || v.generation != c.generation) return;  // already ended, or an older voice's command
    // A voice that is not running adds nothing to the mix, so there is no sound to fade: Stop can
    // release it and Pause can simply mark it.
    const bool running = !v.paused && !globalPaused_;
    bool alive = true;
    switch (c.type) {
        case AudioCommandType::Stop:
            if (running)
                FadeOut(v, AfterFade::Release);
            else
                alive = false;  // silent already
            break;
        case AudioCommandType::Pause:
            // The voice has played past the moment it was to pause, so it goes back first. Paused
            // 100 samples late at 5000, it fades out from 4900, and FinishFade later returns it to
            // 4900.
            if (running && late > 0) Shift(v, -late);
            if (running)
                FadeOut(v, AfterFade::Pause);
            else
                v.paused = true;
            break;
        case AudioCommandType::UnPause:
            if (v.afterFade == AfterFade::Pause) {
                // Resumed before its fade out ended: back to where it was paused, and up again.
                Shift(v, -v.fadedOutFrames);
                FadeIn(v);
            } else if (v.paused) {
                v.paused = false;
                // A late resume skips what should have been heard by now, which may carry a voice
                // that does not loop past its end. Under a global pause nothing would have played,
                // so nothing is skipped.
                if (!globalPaused_ && late > 0) alive = Shift(v, late);
                FadeIn(v);
            }
            break;
        case AudioCommandType::Seek:
            v.pos = std::clamp<int64_t>(c.position, 0, v.frames - 1);
            if (running && late > 0) alive = Shift(v, late);
            break;
        case AudioCommandType::SetVolume:
            v.gain = c.value;
            break;
        case AudioCommandType::SetLoop:
            v.loop = c.flag;
            break;
        case AudioCommandType::SetGroup:
            if (c.group >= 0 && static_cast<size_t>(c.group) < groups_.size()) v.group = c.group;
            break;
        default:
            break;
    }
    if (!alive) Release(c.slot);
}

void MixRenderer::ApplyGlobalPause(bool paused, int64_t late) {
    if (paused == globalPaused_) return;
    if (late > 0) {
        // Place the pause (or the resume) where it was meant to be, voice by voice.
        for (size_t i = 0; i < active_.size();) {
            Voice& v = voices_[active_[i]];
            // Individually paused voices keep their place. Release takes the slot out of active_,
            // so the index stays put to visit the voice that moved into its position.
            if (!v.paused && !Shift(v, paused ? -late : late)) {
                Release(active_[i]);
                continue;
            }
            ++i;
        }
    }
    globalPaused_ = paused;
}

// Moves the timeline forward without rendering; a sample at or behind pos_ is ignored. Running
// voices advance by the same distance to stay in phase with it, and those that would have finished
// in the gap are released.
void MixRenderer::SkipTo(int64_t sample) {
    if (sample <= pos_) return;
    const int64_t delta = sample - pos_;
    if (!globalPaused_) {
        for (size_t i = 0; i < active_.size();) {
            Voice& v = voices_[active_[i]];
            if (!v.paused && !Shift(v, delta)) {
                Release(active_[i]);
                continue;
            }
            ++i;
        }
    }
    pos_ = sample;
}

void MixRenderer::Start(uint32_t slot, const AudioCommand& c, int64_t late) {
    if (slot >= voices_.size() || !c.clip || c.clipFrames <= 0) return;
    // The replaced voice is cut without a fade, and its release event must go out before the new
    // generation overwrites the old one.
    if (voices_[slot].active) Release(slot);
    Voice& v = voices_[slot];
    v.clip = c.clip;
    v.frames = c.clipFrames;
    v.pos = std::clamp<int64_t>(c.position, 0, c.clipFrames - 1);
    v.generation = c.generation;
    v.gain = c.value;
    v.group = (c.group >= 0 && static_cast<size_t>(c.group) < groups_.size()) ? c.group : 0;
    v.loop = c.flag;
    v.paused = false;
    v.active = true;
    v.fade = 1.0f;
    v.fadeLeft = 0;
    v.afterFade = AfterFade::Nothing;
    // From the first sample it starts on its grid as it is; from inside the clip it fades in.
    if (v.pos > 0) {
        v.fade = 0.0f;
        FadeIn(v);
    }
    // The slot has to be listed before the shift below, because Release looks it up in active_ and
    // erases what it finds.
    active_.push_back(slot);
    if (late > 0 && !globalPaused_ && !Shift(v, late)) Release(slot);
}

void MixRenderer::Release(uint32_t slot) {
    Voice& v = voices_[slot];
    if (!v.active) return;
    v.active = false;
    v.clip = nullptr;
    active_.erase(std::find(active_.begin(), active_.end(), slot));
    // For a voice that ends while being mixed, pos_ is still the first sample of that span, not
    // the exact sample it ended on.
    queues_.events->TryPush({AudioEventType::VoiceReleased, slot, v.generation, pos_});
}

// In a loop of 1000 frames, 900 + 250 wraps to 150, and 50 - 100 gives -50, which the added length
// turns into 950. Without a loop, going back stops at 0, and reaching the end returns false with
// the position unchanged.
bool MixRenderer::Shift(Voice& v, int64_t delta) {
    int64_t p = v.pos + delta;
    if (v.loop) {
        p %= v.frames;
        if (p < 0) p += v.frames;
    } else if (p >= v.frames) {
        return false;
    }
    v.pos = std::max<int64_t>(p, 0);
    return true;
}

void MixRenderer::RenderSpan(float* out, int frames) {
    const size_t busStride = kMaxSpanFrames * 2;
    for (size_t g = 0; g < groups_.size(); ++g)
        std::fill_n(&buses_[g * busStride], 2 * static_cast<size_t>(frames), 0.0f);
    if (!globalPaused_) {
        for (size_t i = 0; i < active_.size();) {
            const uint32_t slot = active_[i];
            Voice& v = voices_[slot];
            if (!v.paused && !MixVoice(v, &buses_[v.group * busStride], frames)) {
                Release(slot);
                continue;
            }
            ++i;
        }
    }
    // Groups are declared parent first, so walking backwards folds every child before its parent.
    for (size_t g = groups_.size() - 1; g > 0; --g) {
        // The tap is taken once all child groups have been folded in and before this group's own
        // gain, so muting the group does not silence its tap.
        if (static_cast<int>(g) == tapGroup_) PushTap(&buses_[g * busStride], frames);
        gains_[g].AccumulateInto(&buses_[groups_[g].parent * busStride], &buses_[g * busStride], frames);
    }
    if (tapGroup_ == 0) PushTap(buses_.data(), frames);
    std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
    gains_[0].AccumulateInto(out, buses_.data(), frames);
    limiter_.Process(out, frames);

    if (recording_ && queues_.record) {
        const size_t count = static_cast<size_t>(frames);
        // Recording takes the limited output, exactly what the caller receives. The cast relies on
        // StereoFrame being two consecutive floats.
        const size_t pushed = queues_.record->PushBulk(reinterpret_cast<const StereoFrame*>(out), count);
        if (pushed < count) droppedRecord_.fetch_add(count - pushed, std::memory_order_relaxed);
    }
}

void MixRenderer::FadeIn(Voice& v) const {
    v.afterFade = AfterFade::Nothing;
    v.fadedOutFrames = 0;
    v.fadeLeft = fadeFrames_;
    // Climbs from the present level, not from zero, so a fade out can be reversed without a step:
    // from 0.25 over 192 frames, each frame adds 0.75 / 192.
    v.fadeStep = (1.0f - v.fade) / static_cast<float>(fadeFrames_);
}

void MixRenderer::FadeOut(Voice& v, AfterFade then) const {
    if (v.afterFade == AfterFade::Pause && then == AfterFade::Release) {
        v.afterFade = then;  // already on its way down
        return;
    }
    // A fade out already under way keeps its course, so a repeated Pause does not restart it or
    // reset the count of frames to take back. A fade in does not stop here: it turns around from
    // its present level.
    if (v.afterFade != AfterFade::Nothing) return;
    v.afterFade = then;
    v.fadedOutFrames = 0;
    v.fadeLeft = fadeFrames_;
    v.fadeStep = -v.fade / static_cast<float>(fadeFrames_);
}

bool MixRenderer::FinishFade(Voice& v) {
    switch (v.afterFade) {
        case AfterFade::Nothing:
            v.fade = 1.0f;
            return true;
        case AfterFade::Release:
            return false;
        case AfterFade::Pause:
            v.fade = 0.0f;
            v.paused = true;
            Shift(v, -v.fadedOutFrames);  // resume from the sample it was paused at
            v.fadedOutFrames = 0;
            v.afterFade = AfterFade::Nothing;
            return true;
    }
    return true;
}

bool MixRenderer::MixFading(Voice& v, float*& bus, int& frames) {
    while (frames > 0 && v.fadeLeft > 0) {
        v.fade += v.fadeStep;
        // Sets the end level outright, since the added steps may miss 1 or 0 by a rounding error.
        if (--v.fadeLeft == 0) v.fade = v.afterFade == AfterFade::Nothing ? 1.0f : 0.0f;
        const float g = v.gain * v.fade * AudioClip::kPcmScale;
        const int16_t* src = v.clip + 2 * v.pos;
        bus[0] += src[0] * g;
        bus[1] += src[1] * g;
        bus += 2;
        --frames;
        // Counted frame by frame because the fade plays on past the pause point; FinishFade and an
        // early UnPause move the voice back by this many frames.
        if (v.afterFade == AfterFade::Pause) ++v.fadedOutFrames;
        if (++v.pos >= v.frames) {
            if (!v.loop) return false;
            v.pos = 0;
        }
        if (v.fadeLeft == 0) return FinishFade(v);
    }
    return true;
}

void MixRenderer::PushTap(const float* bus, int frames) {
    if (!queues_.tap) return;
    tapBlock_.firstSample = pos_;
    tapBlock_.generation = tapGeneration_;
    tapBlock_.frames = static_cast<uint32_t>(frames);
    // Works on a copy because the limiter changes samples in place and the bus has yet to be
    // folded into the mix. The limiter runs even if the block is then dropped, so its state
    // follows every tapped span.
    std::memcpy(tapBlock_.samples, bus, sizeof(float) * 2 * static_cast<size_t>(frames));
    tapLimiter_.Process(tapBlock_.samples, frames);
    if (!queues_.tap->TryPush(tapBlock_)) droppedTap_.fetch_add(1, std::memory_order_relaxed);
}

bool MixRenderer::MixVoice(Voice& v, float* bus, int frames) {
    // MixFading advances bus and frames by reference, so the plain loop below carries on at full
    // level from the frame after the fade.
    if (v.fadeLeft > 0 && !MixFading(v, bus, frames)) return false;
    if (v.paused) return true;  // its fade out just ended
    // Clips are 16-bit; the scale to [-1, 1) rides on the gain.
    const float gain = v.gain * AudioClip::kPcmScale;
    while (frames > 0) {
        // Stops at the clip's end so the inner loop needs no wrap test. At 900 of a 1000-frame
        // loop, 256 frames are mixed as 100 and then 156 from the start.
        const int take = static_cast<int>(std::min<int64_t>(frames, v.frames - v.pos));
        const int16_t* src = v.clip + 2 * v.pos;
        for (int k = 0; k < 2 * take; ++k) bus[k] += src[k] * gain;
        bus += 2 * take;
        frames -= take;
        v.pos += take;
        if (v.pos >= v.frames) {
            if (!v.loop) return false;
            v.pos = 0;
        }
    }
    return true;
}

}  // namespace engine
