// A window drawn by the engine's software renderer onto its surface, through a hidden window of the
// dummy video driver: the frame lands in the viewport between black bars, a partial frame copies
// only what it changed, and a remade surface gets the whole frame again.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/backend/sdl/SdlSurfaceDevice.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameDamage.h"

namespace engine {
namespace {

constexpr int kFrameW = 200, kFrameH = 400;
constexpr uint32_t kPoison = 0xFF00FF;  // magenta in XRGB

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

DrawList BlueSquareAt(float x) {
    DrawList list;
    list.AddSolidRect({x, 50, 20, 20}, kBlue);
    return list;
}

class SurfaceWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        window_ = SdlWindow::Create({.frameWidth = kFrameW,
                                     .frameHeight = kFrameH,
                                     .hidden = true,
                                     .drawing = WindowDrawing::Software},
                                    &error);
        ASSERT_TRUE(window_) << error;
        ASSERT_EQ(window_->renderer(), nullptr);
        Resize(300, 400);  // one to one, with 50-pixel bars left and right
        device_ =
            std::make_unique<SdlSurfaceDevice>(window_->window(), SoftwareRendererOptions{.threads = 1});
    }

    void Resize(int w, int h) {
        SDL_SetWindowSize(window_->window(), w, h);
        SDL_PumpEvents();
    }

    void DrawWhole(const DrawList& list) {
        device_->BeginFrame(kFrameW, kFrameH, kRed);
        device_->Submit(list);
        device_->EndFrame();
    }

    // The surface pixel at window (x, y), rows from the top, as 0xRRGGBB.
    uint32_t At(int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(window_->window());
        Uint8 r = 0, g = 0, b = 0;
        const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        Uint32 p = 0;
        std::memcpy(&p, row + static_cast<size_t>(x) * s->format->BytesPerPixel, s->format->BytesPerPixel);
        SDL_GetRGB(p, s->format, &r, &g, &b);
        return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
    }

    void Poison() {
        SDL_Surface* s = SDL_GetWindowSurface(window_->window());
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0xFF, 0, 0xFF));
    }

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlSurfaceDevice> device_;
};

TEST_F(SurfaceWindow, TheFrameLandsInItsViewportBetweenBlackBars) {
    Poison();
    DrawWhole(BlueSquareAt(10));
    ASSERT_TRUE(device_->Present());
    EXPECT_EQ(device_->viewport(), (FrameViewport{50, 0, 200, 400, 1.0f}));
    EXPECT_EQ(At(0, 200), 0x000000u);    // left bar
    EXPECT_EQ(At(299, 200), 0x000000u);  // right bar
    EXPECT_EQ(At(50, 0), 0xFF0000u);     // the frame's top-left corner
    // The square spans frame x 10..30, y 50..70 from the bottom: window rows 330..350.
    EXPECT_EQ(At(50 + 15, 340), 0x0000FFu);
    EXPECT_EQ(At(50 + 35, 340), 0xFF0000u);
}

TEST_F(SurfaceWindow, APartialFrameCopiesOnlyWhatItChanged) {
    const DrawList before = BlueSquareAt(10);
    const DrawList after = BlueSquareAt(60);
    DrawWhole(before);
    ASSERT_TRUE(device_->Present());

    const auto areas = DamagedAreas(before, after, kFrameW, kFrameH);
    ASSERT_TRUE(areas && !areas->empty());
    ASSERT_TRUE(device_->BeginPartialFrame(kFrameW, kFrameH, kRed, *areas));
    device_->Submit(after);
    device_->EndFrame();
    Poison();
    ASSERT_TRUE(device_->Present());
    EXPECT_EQ(At(50 + 15, 340), 0xFF0000u);  // where the square was: cleared again
    EXPECT_EQ(At(50 + 65, 340), 0x0000FFu);  // where it is now
    EXPECT_EQ(At(50 + 150, 10), kPoison);    // far from both: not copied again
    EXPECT_EQ(At(0, 200), kPoison);          // nor the bars
}

TEST_F(SurfaceWindow, AResizedWindowGetsTheWholeFrameAndNewBars) {
    DrawWhole(BlueSquareAt(10));
    ASSERT_TRUE(device_->Present());

    Resize(200, 600);  // now bars above and below: the frame is 200 x 400 at 100 rows down
    EXPECT_FALSE(device_->BeginPartialFrame(kFrameW, kFrameH, kRed, {Rect{0, 0, 10, 10}}));
    DrawWhole(BlueSquareAt(10));
    Poison();
    ASSERT_TRUE(device_->Present());
    EXPECT_EQ(device_->viewport(), (FrameViewport{0, 100, 200, 400, 1.0f}));
    EXPECT_EQ(At(100, 10), 0x000000u);   // top bar
    EXPECT_EQ(At(100, 590), 0x000000u);  // bottom bar
    EXPECT_EQ(At(100, 160), 0xFF0000u);  // the frame, whole
    EXPECT_EQ(At(15, 100 + 340), 0x0000FFu);
}

TEST_F(SurfaceWindow, AHalfSizeWindowShowsTheFrameScaled) {
    Resize(120, 200);  // the smallest window
    DrawWhole(BlueSquareAt(10));
    ASSERT_TRUE(device_->Present());
    EXPECT_EQ(device_->viewport(), (FrameViewport{10, 0, 100, 200, 0.5f}));
    EXPECT_EQ(At(10 + 10, 170), 0x0000FFu);  // the square at half size: x 5..15, rows 165..175
    EXPECT_EQ(At(10 + 20, 170), 0xFF0000u);
}

}  // namespace
}  // namespace engine
