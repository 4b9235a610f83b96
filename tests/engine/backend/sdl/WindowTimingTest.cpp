// The window's opening size, where the frame shows in it, how it draws, and its frame timing, all
// free of SDL.
#include <gtest/gtest.h>

#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/WindowDrawing.h"
#include "engine/backend/sdl/WindowLayout.h"

namespace engine {
namespace {

TEST(WindowLayout, OpensAtFortyPercentOrSmallerToFitTheDisplay) {
    struct Case {
        int usableW, usableH;
        WindowSize expected;
    };
    const Case cases[] = {
        {2560, 1400, {432, 1008}},  // room enough: 40%
        {0, 0, {432, 1008}},        // display unknown
        {1280, 1024, {395, 922}},   // 90% of 1024 rows
        {300, 2000, {270, 630}},    // narrow: 90% of 300 columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usableW << "x" << c.usableH);
        EXPECT_EQ(InitialWindowSize(1080, 2520, c.usableW, c.usableH), c.expected);
    }
}

TEST(WindowLayout, TheFrameFitsTheOutputInProportionCentredBetweenBars) {
    struct Case {
        int outW, outH;
        FrameViewport expected;
    };
    const Case cases[] = {
        {432, 1008, {0, 0, 432, 1008, 0.4f}},    // the opening size: no bars
        {832, 1008, {200, 0, 432, 1008, 0.4f}},  // wider: bars left and right
        {540, 1460, {0, 100, 540, 1260, 0.5f}},  // taller: bars above and below
        {1080, 2520, {0, 0, 1080, 2520, 1.0f}},  // one to one
        {0, 1008, {}},                           // no output yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.outW << "x" << c.outH);
        const FrameViewport v = FitFrame(1080, 2520, c.outW, c.outH);
        EXPECT_EQ(v.x, c.expected.x);
        EXPECT_EQ(v.y, c.expected.y);
        EXPECT_EQ(v.width, c.expected.width);
        EXPECT_EQ(v.height, c.expected.height);
        EXPECT_FLOAT_EQ(v.scale, c.expected.scale);
    }
}

TEST(WindowDrawing, TheSettingDecidesAndAutoFollowsTheGpu) {
    struct Case {
        const char* setting;
        bool gpu;
        WindowDrawing expected;
        bool unknown;
    };
    const Case cases[] = {
        {"auto", true, WindowDrawing::Gpu, false},
        {"auto", false, WindowDrawing::Software, false},
        {"", false, WindowDrawing::Software, false},
        {"gpu", false, WindowDrawing::Gpu, false},
        {"software", true, WindowDrawing::Software, false},
        {"vulkan", true, WindowDrawing::Gpu, true},  // unknown: as auto, and said so
        {"GPU", false, WindowDrawing::Software, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.setting << "\" gpu=" << c.gpu);
        bool unknown = !c.unknown;
        EXPECT_EQ(ChooseWindowDrawing(c.setting, c.gpu, &unknown), c.expected);
        EXPECT_EQ(unknown, c.unknown);
    }
}

TEST(FramePacer, KeepsAFixedScheduleAndRestartsItAfterAStall) {
    FramePacer pacer;
    pacer.SetTargetRate(100);
    EXPECT_DOUBLE_EQ(pacer.WaitTime(5.0), 0);  // the first frame starts at once
    pacer.FrameStarted(5.0);
    EXPECT_NEAR(pacer.WaitTime(5.004), 0.006, 1e-9);
    // A frame that started late does not push the next one back.
    pacer.FrameStarted(5.013);
    EXPECT_NEAR(pacer.WaitTime(5.015), 0.005, 1e-9);
    // Later than a whole period behind: a new schedule from now, no burst of frames.
    pacer.FrameStarted(5.5);
    EXPECT_NEAR(pacer.WaitTime(5.5), 0.01, 1e-9);
    EXPECT_DOUBLE_EQ(pacer.WaitTime(6.0), 0);
}

TEST(FramePacer, NoTargetRateMeansNoWait) {
    FramePacer pacer;
    for (int rate : {0, -1}) {
        pacer.SetTargetRate(rate);
        pacer.FrameStarted(1.0);
        EXPECT_DOUBLE_EQ(pacer.WaitTime(1.0), 0);
    }
    pacer.SetTargetRate(144);
    EXPECT_DOUBLE_EQ(pacer.period(), 1.0 / 144);
}

TEST(FramePacer, FrameTimeIsClampedSoAStallDoesNotJumpTheClocks) {
    EXPECT_DOUBLE_EQ(ClampFrameTime(0.007), 0.007);
    EXPECT_DOUBLE_EQ(ClampFrameTime(2.5), kMaxFrameTime);
    EXPECT_DOUBLE_EQ(ClampFrameTime(-0.001), 0);
}

}  // namespace
}  // namespace engine
