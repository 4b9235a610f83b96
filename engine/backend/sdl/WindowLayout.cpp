#include "engine/backend/sdl/WindowLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

WindowSize InitialWindowSize(int frameWidth, int frameHeight, int usableWidth, int usableHeight) {
    if (frameWidth <= 0 || frameHeight <= 0) return {1, 1};
    float scale = kWindowMaxScale;
    if (usableWidth > 0) scale = std::min(scale, kWindowDisplayFill * usableWidth / frameWidth);
    if (usableHeight > 0) scale = std::min(scale, kWindowDisplayFill * usableHeight / frameHeight);
    return {std::max(1, static_cast<int>(std::lround(frameWidth * scale))),
            std::max(1, static_cast<int>(std::lround(frameHeight * scale)))};
}

}  // namespace engine
