#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/audio/AudioTimeline.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 256;
constexpr int kLookAhead = kBuffer + kRate / 200;

// A device that renders whole buffers, one ahead of what it plays, at `ratio` times the nominal
// rate; `stalled` freezes it.
struct FakeDevice {
    double ratio = 1.0;
    double playedSeconds = 0;  // device time, advances with real time * ratio unless stalled
    bool stalled = false;
    void Advance(double dt) {
        if (!stalled) playedSeconds += dt * ratio;
    }
    int64_t rendered() const {
        return (static_cast<int64_t>(std::floor(playedSeconds * kRate / kBuffer)) + 1) * kBuffer;
    }
};

struct Drive {
    int lateFrames = 0;  // frames whose commands would reach the device after their sample
    bool monotonic = true;
};

// Runs `seconds` of 60 fps frames with 30 % jitter; commands go out 4 ms into each frame.
Drive RunFrames(AudioTimeline& timeline, FakeDevice& device, double& t, double seconds, double settle = 0) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> jitter(-0.3, 0.3);
    Drive d;
    int64_t last = timeline.frameSample();
    const double end = t + seconds;
    while (t < end) {
        const double dt = (1.0 + jitter(rng)) / 60.0;
        t += dt;
        device.Advance(dt);
        timeline.BeginFrame(t, device.rendered());
        if (timeline.frameSample() < last) d.monotonic = false;
        last = timeline.frameSample();
        FakeDevice atPush = device;
        atPush.Advance(0.004);
        if (t > end - seconds + settle && timeline.frameSample() < atPush.rendered()) ++d.lateFrames;
    }
    return d;
}

TEST(AudioTimeline, LockstepFrameSampleIsRealTimeTimesRate) {
    AudioTimeline timeline(kRate, kBuffer, kLookAhead, true);
    timeline.BeginFrame(10.0, 0);
    EXPECT_EQ(timeline.frameSample(), 0);
    timeline.BeginFrame(10.0 + 1.0 / 144, 0);
    EXPECT_EQ(timeline.frameSample(), 333);  // 333.33 rounds down
    EXPECT_EQ(timeline.SampleBefore(0.004), 141);
    EXPECT_EQ(timeline.lookAhead(), 0);
}

TEST(AudioTimeline, DeviceAtNominalRateKeepsTheExactGrid) {
    AudioTimeline timeline(kRate, kBuffer, kLookAhead, false);
    FakeDevice device;
    double t = 5.0;
    timeline.BeginFrame(t, device.rendered());
    const double start = timeline.frameSampleExact();
    const Drive d = RunFrames(timeline, device, t, 120.0);
    EXPECT_EQ(d.lateFrames, 0);
    EXPECT_TRUE(d.monotonic);
    EXPECT_EQ(timeline.resyncCount(), 0);
    EXPECT_EQ(timeline.rateRatio(), 1.0);
    // No correction at all: the frame's sample is real time on the nominal rate.
    EXPECT_NEAR(timeline.frameSampleExact() - start, (t - 5.0) * kRate, 1e-6);
}

struct DriftCase {
    double ratio;
};

class DeviceDrift : public ::testing::TestWithParam<DriftCase> {};

TEST_P(DeviceDrift, FollowsAFastOrSlowDeviceWithoutLateCommands) {
    AudioTimeline timeline(kRate, kBuffer, kLookAhead, false);
    FakeDevice device;
    device.ratio = GetParam().ratio;
    double t = 0;
    timeline.BeginFrame(t, device.rendered());
    const Drive d = RunFrames(timeline, device, t, 120.0, /*settle=*/10.0);
    EXPECT_EQ(d.lateFrames, 0);
    EXPECT_TRUE(d.monotonic);
    EXPECT_NEAR(timeline.rateRatio(), device.ratio, 0.002);
    EXPECT_LE(timeline.resyncCount(), 8);  // only while the rate is being learnt
}

INSTANTIATE_TEST_SUITE_P(AudioTimeline, DeviceDrift,
                         ::testing::Values(DriftCase{1.0485}, DriftCase{1.0001}, DriftCase{0.97}));

TEST(AudioTimeline, StalledDeviceIsAskedToSkipAndTimeKeepsGoing) {
    AudioTimeline timeline(kRate, kBuffer, kLookAhead, false);
    FakeDevice device;
    double t = 0;
    timeline.BeginFrame(t, device.rendered());
    RunFrames(timeline, device, t, 2.0);
    const int64_t before = timeline.frameSample();
    device.stalled = true;
    RunFrames(timeline, device, t, 1.0);
    const auto skip = timeline.TakeSkipRequest();
    ASSERT_TRUE(skip.has_value());
    EXPECT_NEAR(static_cast<double>(*skip), before + 1.0 * kRate, 0.05 * kRate);
    EXPECT_GT(timeline.frameSample(), before + 0.9 * kRate);  // positions kept moving

    // The device resumes from the skipped-to sample.
    device.stalled = false;
    device.playedSeconds = static_cast<double>(*skip) / kRate;
    const Drive d = RunFrames(timeline, device, t, 10.0, 1.0);
    EXPECT_EQ(d.lateFrames, 0);
    EXPECT_TRUE(d.monotonic);
}

}  // namespace
}  // namespace engine
