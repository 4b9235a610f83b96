#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

namespace engine {
namespace {

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, StartsAsAPortraitPhone) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2520);
    EXPECT_EQ(Screen::dpi(), 420.0f);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 2520}));
}

TEST_F(ScreenTest, SafeAreaFollowsResizesUntilTheBackendSetsOne) {
    Screen::SetSize(720, 1280);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 720, 1280}));

    const Rect notched{0, 40, 720, 1180};
    Screen::SetSafeArea(notched);
    Screen::SetSize(640, 1280);
    EXPECT_EQ(Screen::safeArea(), notched);

    Screen::ClearSafeArea();
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 640, 1280}));
}

TEST_F(ScreenTest, NonsenseMetricsAreIgnored) {
    log::Capture log;
    Screen::SetSize(0, 2520);
    Screen::SetSize(1080, -5);
    Screen::SetDpi(0);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2520);
    EXPECT_EQ(Screen::dpi(), 420.0f);
    EXPECT_TRUE(log.Contains("SCREEN: ignored size 0x2520"));
}

}  // namespace
}  // namespace engine
