// Eight singers recorded headless: every clip must begin on the loop grid. Each test clip is
// silent but for one click kClickSample into it, so in the mix every click marks where a clip
// began (a start placed late by a frame still carries its click, kClickSample is past the latest
// placement). BEATSTAGE_GRID_SECONDS makes the run longer (the figure in the report: 300).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "StageWorld.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioRecordSink.h"

namespace stage_test {
namespace {

// Keeps the left channel of the mix.
class LeftChannel : public engine::AudioRecordSink {
  public:
    explicit LeftChannel(std::vector<float>& out) : out_(out) {}
    void Write(const float* interleaved, size_t frames) override {
        for (size_t i = 0; i < frames; ++i) out_.push_back(interleaved[2 * i]);
    }
    void Finish() override {}

  private:
    std::vector<float>& out_;
};

double RunSeconds() {
    const char* text = std::getenv("BEATSTAGE_GRID_SECONDS");
    return text ? std::atof(text) : 40.0;
}

class GridRecording : public StageWorld {};

TEST_F(GridRecording, EverySingerStartsOnTheLoopGrid) {
    EnterBasic(game::BeatMode::Wedding);
    std::vector<float> mix;
    ASSERT_TRUE(runtime->audio()->StartRecording(std::make_unique<LeftChannel>(mix)));
    slot(7).UnlockSlot();
    // Beats join one by one at odd moments of the cycle, so most of them start mid-cycle and new
    // cycle lengths get their timers at late firings.
    for (int i = 0; i < 8; ++i) {
        slot(i).ApplyBeat("w_" + std::to_string(i + 1), false);
        Advance(0.31 + 0.07 * i);
    }
    Advance(RunSeconds());
    runtime->audio()->StopRecording();

    std::vector<size_t> clicks;
    for (size_t i = 0; i < mix.size(); ++i)
        if (std::fabs(mix[i]) > 1e-4f && (clicks.empty() || i > clicks.back() + 8)) clicks.push_back(i);
    ASSERT_GT(clicks.size(), 10u);
    const double step = 0.47 * kRate;  // 22560 samples
    const double origin = static_cast<double>(clicks.front());
    double worst = 0;
    long lastStep = -1;
    int missing = 0;
    for (size_t c : clicks) {
        const double steps = (static_cast<double>(c) - origin) / step;
        const long k = std::lround(steps);
        worst = std::max(worst, std::fabs(static_cast<double>(c) - origin - k * step));
        if (lastStep >= 0) missing += static_cast<int>(k - lastStep - 1);
        lastStep = k;
    }
    RecordProperty("worstSamples", std::to_string(worst));
    std::printf("grid: %zu clicks over %.0f s, worst distance from the grid %.2f samples\n", clicks.size(),
                static_cast<double>(mix.size()) / kRate, worst);
    EXPECT_LE(worst, 1.0);
    EXPECT_EQ(missing, 0);  // some singer starts a clip at every step (w_1 has cycle 1)
    // Starts that share a boundary land on the same sample: every click is a whole number of them.
    for (size_t c : clicks) {
        const float starts = std::fabs(mix[c]) / kClickLevel;
        EXPECT_NEAR(starts, std::round(starts), 0.01) << "at sample " << c;
        EXPECT_LT(std::fabs(mix[c + 1]), 1e-4f) << "at sample " << c;
    }
}

}  // namespace
}  // namespace stage_test
