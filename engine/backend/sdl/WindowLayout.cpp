/*
 * Fits a frame into a space by taking the smaller of the two axis ratios, so that it keeps its
 * proportions and neither side overflows.
 */
#include "engine/backend/sdl/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize InitialWindowSize(int frameWidth, int frameHeight, int usableWidth, int usableHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return {1, 1};
    float scale = kWindowMaxScale;
    if (usableWidth > 0) scale = std::min(scale, kWindowDisplayFill * usableWidth / frameWidth);
    // A 1080x1920 frame on a 1366x728 usable area: the cap gives 0.4, the width allows 1.138, the
    // height 0.9 * 728 / 1920 = 0.34125, so the window opens at 369x655.
    if (usableHeight > 0) scale = std::min(scale, kWindowDisplayFill * usableHeight / frameHeight);
    return {std::max(1, static_cast<int>(std::lround(frameWidth * scale))),
            std::max(1, static_cast<int>(std::lround(frameHeight * scale)))};
}

FrameViewport FitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight) {
    if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
    const float scale = std::min(static_cast<float>(outputWidth) / frameWidth,
                                 static_cast<float>(outputHeight) / frameHeight);
    FrameViewport v;
    v.scale = scale;
    // The lower bound keeps a very thin frame at least one pixel wide.
    v.width = std::clamp(static_cast<int>(std::lround(frameWidth * scale)), 1, outputWidth);
    v.height = std::clamp(static_cast<int>(std::lround(frameHeight * scale)), 1, outputHeight);
    v.x = (outputWidth - v.width) / 2;
    v.y = (outputHeight - v.height) / 2;
    return v;
}

}  // namespace engine
