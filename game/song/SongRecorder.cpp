/*
 * Cuts a take out of a continuous tap of the bus. Arm starts a Sink that fills a shared buffer;
 * the first boundary fixes the start, later ones count loops, and a stop, restart or length limit
 * only sets the end. Tick notes pauses as gaps and, once the buffer reaches the end, calls
 * Deliver, which copies the span without its gaps and hands it over. Positions are frames on the
 * audio timeline, while the buffer holds two values per frame, hence the factors of two.
 */
#include "game/song/SongRecorder.h"

#include <algorithm>
#include <iterator>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecordSink.h"
#include "engine/audio/RecordedPcm.h"
#include "engine/core/Log.h"

namespace game {
namespace {

// While armed only the last few seconds are kept: the boundary may be placed a little in the past.
constexpr double kArmedKeepSeconds = 4;

}  // namespace

// Appends the tapped bus to the recorder's buffer; the engine owns it while the tap runs.
class SongRecorder::Sink : public engine::AudioRecordSink {
  public:
    Sink(std::shared_ptr<std::vector<int16_t>> buffer, std::shared_ptr<int64_t> first)
        : buffer_(std::move(buffer)), first_(std::move(first)) {}
    void Begin(int64_t firstSample) override { *first_ = firstSample; }
    // Kept 16-bit as the engine's recordings keep it: half the memory, and the saved WAV is the
    // engine's record of the same span sample for sample.
    void Write(const float* s, size_t frames) override {
        // Stereo values lie interleaved, so 512 frames append 1024 values.
        std::transform(s, s + 2 * frames, std::back_inserter(*buffer_), engine::RecordedPcm16);
    }
    void Finish() override {}

  private:
    std::shared_ptr<std::vector<int16_t>> buffer_;
    std::shared_ptr<int64_t> first_;
};

SongRecorder::SongRecorder(engine::AudioEngine* audio) : audio_(audio) {}

SongRecorder::~SongRecorder() {
    Cancel();
}

int64_t SongRecorder::NowSample() const {
    return audio_ ? audio_->frameSample() : 0;
}

// Length from the start to the given sample, less the pauses inside it. With start 1000, until
// 5000, a gap from 2000 to 3000 and one still open since 4500, it gives 4000 - 1000 - 500 = 2500.
// Gaps are clipped to the span, so one noted while armed counts only from the start onwards.
int64_t SongRecorder::RecordedFrames(int64_t until) const {
    if (start_ < 0 || until <= start_) return 0;
    int64_t frames = until - start_;
    auto cut = [&](int64_t from, int64_t to) {
        frames -= std::max<int64_t>(0, std::min(to, until) - std::max(from, start_));
    };
    for (const Gap& g : gaps_) cut(g.from, g.to);
    if (gapStart_) cut(*gapStart_, until);
    return frames;
}

double SongRecorder::seconds() const {
    if (state_ != State::Recording || !audio_) return 0;
    // Once the end is set, the time stands still there while the buffer catches up.
    return static_cast<double>(RecordedFrames(end_ ? *end_ : NowSample())) / audio_->sampleRate();
}

bool SongRecorder::Arm() {
    if (state_ != State::Idle || !audio_) return false;
    buffer_ = std::make_shared<std::vector<int16_t>>();
    // Stays at -1 until the sink's Begin reports a position; Tick neither trims nor delivers
    // before that.
    bufferFirst_ = std::make_shared<int64_t>(-1);
    if (!audio_->StartGroupRecording(kBusName, std::make_unique<Sink>(buffer_, bufferFirst_))) return false;
    state_ = State::Armed;
    engine::log::Info("GAME: song recorder armed");
    return true;
}

void SongRecorder::RequestStop() {
    if (state_ == State::Armed) {
        Cancel();
    } else if (state_ == State::Recording && !end_) {
        stopRequested_ = true;
    }
}

// A take whose end is already set is left alone, so a restart does not drop one that only awaits
// delivery.
void SongRecorder::EndAtLastBoundary() {
    if (state_ == State::Recording && !end_ && loops_ > 0)
        Finish(lastBoundary_);
    else if (!end_)
        Cancel();
}

void SongRecorder::Cancel() {
    if (state_ == State::Idle) return;
    if (audio_) audio_->StopGroupRecording();
    state_ = State::Idle;
    stopRequested_ = false;
    start_ = lastBoundary_ = -1;
    loops_ = 0;
    end_.reset();
    gapStart_.reset();
    gaps_.clear();
    buffer_.reset();
    bufferFirst_.reset();
}

// The first boundary after arming starts the take and counts no loop. Boundaries at 1000, 5000 and
// 9000 make two loops, and a stop requested after 5000 ends the take at 9000.
void SongRecorder::OnLongestCycleBoundary() {
    if (!audio_) return;
    const int64_t sample = audio_->PlacementSample();
    if (state_ == State::Armed) {
        state_ = State::Recording;
        start_ = lastBoundary_ = sample;
        mixCode_ = mixCodeSource ? mixCodeSource() : std::string();
        theme_ = themeSource ? themeSource() : BeatMode::Gym;
        engine::log::Info("GAME: song recording started");
        return;
    }
    // A clock restarted by a random fill reports the boundary it was started on a second time.
    if (state_ != State::Recording || end_ || sample <= lastBoundary_) return;
    ++loops_;
    lastBoundary_ = sample;
    if (stopRequested_) Finish(sample);
}

// Only marks the end; the state stays Recording until Tick delivers.
void SongRecorder::Finish(int64_t endSample) {
    end_ = endSample;
    engine::log::Info("GAME: song recording stopped after " + std::to_string(loops_) + " loops");
}

void SongRecorder::Tick(bool gameTimeStopped) {
    if (state_ == State::Idle) return;
    const int64_t now = NowSample();
    // Gaps are followed while armed too, since a take can start during a pause.
    if (gameTimeStopped && !gapStart_ && !end_) gapStart_ = now;
    if (!gameTimeStopped && gapStart_) {
        gaps_.push_back({*gapStart_, now});
        gapStart_.reset();
    }
    if (state_ == State::Armed && *bufferFirst_ >= 0) {
        const size_t keep = static_cast<size_t>(kArmedKeepSeconds * audio_->sampleRate()) * 2;
        // Trimming waits for twice the amount to keep, so the costly erase at the front runs
        // seldom: at 48000 frames a second, beyond 8 seconds it cuts back to 4. Both sizes are
        // even, so whole frames are dropped and the buffer's first position moves by half the
        // values.
        if (buffer_->size() > 2 * keep) {
            const size_t drop = buffer_->size() - keep;
            buffer_->erase(buffer_->begin(), buffer_->begin() + static_cast<std::ptrdiff_t>(drop));
            *bufferFirst_ += static_cast<int64_t>(drop / 2);
        }
    }
    if (state_ == State::Recording && !end_) {
        const int64_t limit = static_cast<int64_t>(kMaxSeconds * audio_->sampleRate());
        if (RecordedFrames(now) >= limit) {
            // Without a whole loop, the end steps back by the excess until it fits; a gap can make
            // that take several steps. With start 0, limit 100, a gap from 105 to 115 and now at
            // 120, the end goes to 110, 105, then 100.
            if (loops_ > 0) {
                Finish(lastBoundary_);
            } else {
                // No loop ends within the limit (the clock stopped): cut at the limit itself.
                int64_t end = now;
                while (end > start_ && RecordedFrames(end) > limit) end -= RecordedFrames(end) - limit;
                Finish(end);
            }
        }
    }
    // The end may lie ahead of what has been tapped. A buffer starting at 1000 with 8000 values
    // reaches 5000, so an end of 5000 is delivered now and 5001 waits.
    if (end_ && *bufferFirst_ >= 0 && *bufferFirst_ + static_cast<int64_t>(buffer_->size() / 2) >= *end_)
        Deliver();
}

void SongRecorder::Deliver() {
    audio_->StopGroupRecording();
    SongTake take;
    take.sampleRate = audio_->sampleRate();
    take.theme = theme_;
    take.mixCode = mixCode_;
    take.madeAt = std::time(nullptr);
    take.loops = loops_;
    take.timelineStart = start_;
    const int64_t first = *bufferFirst_;
    // The spans to keep: [start, end) without the gaps, in timeline order.
    std::vector<Gap> cuts = gaps_;
    std::sort(cuts.begin(), cuts.end(), [](const Gap& a, const Gap& b) { return a.from < b.from; });
    int64_t at = std::max(start_, first);
    auto copy = [&](int64_t from, int64_t to) {
        from = std::max(from, first);
        if (to <= from) return;
        const auto begin = buffer_->begin() + static_cast<std::ptrdiff_t>(2 * (from - first));
        take.samples.insert(take.samples.end(), begin, begin + static_cast<std::ptrdiff_t>(2 * (to - from)));
    };
    // Copies what lies before each gap, then jumps past it; the maximum keeps overlapping gaps
    // from moving the position backwards.
    for (const Gap& g : cuts) {
        if (g.to <= at || g.from >= *end_) continue;
        copy(at, std::min(g.from, *end_));
        at = std::max(at, g.to);
    }
    if (at < *end_) copy(at, *end_);
    // The recorder is reset before the callback runs, so the receiver finds it Idle; the take
    // already has its own samples.
    auto deliver = onTake;
    Cancel();
    if (deliver) deliver(std::move(take));
}

}  // namespace game
