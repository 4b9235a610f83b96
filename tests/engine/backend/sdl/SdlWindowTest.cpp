// The window's desktop manners, through a hidden window of the dummy video driver: its icon and the
// fullscreen toggle.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/SdlWindow.h"

namespace engine {
namespace {

// Gives each test its own hidden window, so an icon or a fullscreen state set by one cannot reach
// the next, and checks the window by its return values and its reported state.
class DesktopWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        window_ = SdlWindow::Create({.frameWidth = 108, .frameHeight = 252, .hidden = true}, &error);
        ASSERT_TRUE(window_) << error;
    }
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(DesktopWindow, TakesAnRgbaIconAndRefusesPixelsThatDoNotFitItsSize) {
    Texture icon;
    icon.width = 2;
    icon.height = 2;
    icon.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
    EXPECT_TRUE(window_->SetIcon(icon));
    // The pixels stay at 2 x 2 x 4 = 16 bytes while 2 x 3 now needs 24.
    icon.height = 3;
    EXPECT_FALSE(window_->SetIcon(icon));
    EXPECT_FALSE(window_->SetIcon(Texture{}));
}

TEST_F(DesktopWindow, FullscreenTogglesOnAndBackOff) {
    ASSERT_FALSE(window_->fullscreen());
    // The result is the new state, not success, so switching back off returns false.
    EXPECT_TRUE(window_->ToggleFullscreen());
    EXPECT_TRUE(window_->fullscreen());
    EXPECT_FALSE(window_->ToggleFullscreen());
    EXPECT_FALSE(window_->fullscreen());
}

}  // namespace
}  // namespace engine
