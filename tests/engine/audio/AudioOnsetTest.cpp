// Beats started from a loop clock of delayed calls must land on the ideal grid in the recorded mix,
// whatever the frame rate and however much the frame length wanders.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <random>

#include "AudioTestSupport.h"
#include "engine/core/FiringContext.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

using audiotest::HeadlessRig;
using audiotest::kRate;

constexpr double kSessionSeconds = 600.0;
constexpr double kJitter = 0.30;
constexpr float kClickPeak = 0.3f;  // two at once stay under the limiter's knee
const double kPeriods[] = {0.5, 1.0};

// 5 ms, every sample non-zero, so its first sample marks the onset exactly.
AudioClipPtr MakeClick() {
    std::vector<float> mono(240);
    for (size_t n = 0; n < mono.size(); ++n) mono[n] = kClickPeak * (1.0f - static_cast<float>(n) / 240.0f);
    return AudioClip::FromMono("Sounds/click", kRate, mono);
}

struct Onset {
    int64_t sample;
    float value;  // of the first sample: twice the click's when two clicks start together
};

// Finds onsets in the mix as it is recorded: the first non-zero sample after a silence.
class OnsetSink : public AudioRecordSink {
  public:
    explicit OnsetSink(std::vector<Onset>* out) : out_(out) {}
    void Write(const float* s, size_t frames) override {
        for (size_t i = 0; i < frames; ++i, ++index_) {
            const float v = s[2 * i];
            if (v != 0.0f && quiet_ >= kSilence) out_->push_back({index_, v});
            quiet_ = v == 0.0f ? quiet_ + 1 : 0;
        }
    }
    void Finish() override {}

  private:
    static constexpr int64_t kSilence = 1000;
    std::vector<Onset>* out_;
    int64_t index_ = 0;
    int64_t quiet_ = kSilence;
};

struct OnsetCase {
    const char* label;
    int fps;
    float timeScale;
    bool realTimeClock;  // the delayed calls ignore the time scale
    bool tweenClock;     // fired by TweenManager, rather than by the test's own loop
};

void PrintTo(const OnsetCase& c, std::ostream* os) {
    *os << c.label;
}

struct SessionResult {
    std::vector<Onset> onsets;
    std::vector<double> ideal;  // grid times in real seconds, in order
};

// `placed`: the clicks are started inside the firing's context (lateness known); otherwise they
// start at the frame's own sample.
SessionResult RunSession(const OnsetCase& c, bool placed) {
    SessionResult result;
    HeadlessRig rig;
    rig.timeScale = c.timeScale;
    rig.engine.StartRecording(std::make_unique<OnsetSink>(&result.onsets));
    const AudioClipPtr click = MakeClick();

    auto startClick = [&] {
        if (placed) {
            rig.engine.Play(click);
        } else {
            const FiringContext onTime{0.0, c.realTimeClock};  // hides the firing's lateness
            FiringContext::Scope scope(onTime);
            rig.engine.Play(click);
        }
    };
    // The test's own loop clock: loop k of period P is due at k*P on the clock's time.
    double clockTime = 0;
    int64_t next[2] = {1, 1};
    auto fireDue = [&] {
        for (int p = 0; p < 2; ++p) {
            for (; next[p] * kPeriods[p] <= clockTime; ++next[p]) {
                const FiringContext firing{clockTime - next[p] * kPeriods[p], c.realTimeClock};
                FiringContext::Scope scope(firing);
                startClick();
            }
        }
    };
    TweenManager tweens;
    if (c.tweenClock)
        for (double period : kPeriods) tweens.DelayedCall(period, startClick, c.realTimeClock).SetLoops(-1);

    std::mt19937 rng(static_cast<unsigned>(c.fps * 7919 + (c.realTimeClock ? 1 : 0)));
    std::uniform_real_distribution<double> jitter(-kJitter, kJitter);
    // A little past the session, so its last grid point is fired and heard.
    while (rig.realTime < kSessionSeconds + 0.25) {
        const double dt = (1.0 + jitter(rng)) / c.fps;
        const double clockDt = c.realTimeClock ? dt : dt * c.timeScale;
        rig.Frame(dt, [&] {
            if (c.tweenClock) {
                tweens.Tick(dt * c.timeScale, dt);
            } else {
                clockTime += clockDt;
                fireDue();
            }
        });
    }
    rig.engine.StopRecording();

    // The 1 s grid falls on every other point of the 0.5 s one.
    const double realPerClockSecond = c.realTimeClock ? 1.0 : 1.0 / c.timeScale;
    for (int64_t k = 1; k * kPeriods[0] * realPerClockSecond <= kSessionSeconds; ++k)
        result.ideal.push_back(k * kPeriods[0] * realPerClockSecond);
    return result;
}

double WorstDeviation(const SessionResult& r) {
    double worst = 0;
    for (size_t i = 0; i < std::min(r.onsets.size(), r.ideal.size()); ++i)
        worst = std::max(worst, std::abs(r.onsets[i].sample - r.ideal[i] * kRate));
    return worst;
}

class BeatOnsets : public ::testing::TestWithParam<OnsetCase> {};

TEST_P(BeatOnsets, LieOnTheIdealGridWithinOneSample) {
    const OnsetCase& c = GetParam();
    const SessionResult placed = RunSession(c, true);
    const SessionResult framed = RunSession(c, false);

    ASSERT_EQ(placed.onsets.size(), placed.ideal.size());
    const float together = 2 * audiotest::Pcm(kClickPeak);
    for (size_t i = 0; i < placed.ideal.size(); ++i) {
        const double idealSample = placed.ideal[i] * kRate;
        ASSERT_LE(std::abs(placed.onsets[i].sample - idealSample), 1.0)
            << "onset " << i << " at " << placed.ideal[i] << " s";
        // Every other grid point starts both clocks' clicks: they must share their first sample.
        const bool both = i % 2 == 1;
        ASSERT_EQ(placed.onsets[i].value, both ? together : audiotest::Pcm(kClickPeak)) << "onset " << i;
    }

    const double with = WorstDeviation(placed), without = WorstDeviation(framed);
    std::cout << "[ onsets   ] " << c.label << ": worst deviation " << with
              << " samples with lateness placement, " << without << " samples without\n";
    RecordProperty("worst_deviation_placed", std::to_string(with));
    RecordProperty("worst_deviation_frame_time", std::to_string(without));
    EXPECT_GT(without, 1.0);  // the grid test does see frame-time starts as off the grid
}

INSTANTIATE_TEST_SUITE_P(
    AudioEngine, BeatOnsets,
    ::testing::Values(OnsetCase{"fps30", 30, 1.0f, false, false}, OnsetCase{"fps60", 60, 1.0f, false, false},
                      OnsetCase{"fps144", 144, 1.0f, false, false},
                      OnsetCase{"fps60_timescale_half", 60, 0.5f, false, false},
                      OnsetCase{"fps60_realtime_clock_timescale_half", 60, 0.5f, true, false},
                      OnsetCase{"fps144_tween_clock", 144, 1.0f, false, true},
                      OnsetCase{"fps30_tween_realtime_clock", 30, 0.5f, true, true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace engine
