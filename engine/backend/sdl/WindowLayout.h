// The size a desktop window opens at: the portrait reference frame scaled to at most 40% (a phone-
// like size on a typical monitor), and smaller when that would not fit the display's usable area
// with a margin for the window's frame. The frame itself is letterboxed into whatever size the
// window later takes.
#pragma once

namespace engine {

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

inline constexpr float kWindowMaxScale = 0.4f;
inline constexpr float kWindowDisplayFill = 0.9f;  // of the usable display, the rest left for decorations

// `usableWidth` / `usableHeight` of zero or less: unknown, the largest scale is taken.
WindowSize InitialWindowSize(int frameWidth, int frameHeight, int usableWidth, int usableHeight);

// Where the frame shows in an output of `outputWidth` x `outputHeight` pixels: scaled to fit, kept
// in proportion and centred, with bars on the two other sides (as SDL's logical size letterboxes).
struct FrameViewport {
    int x = 0, y = 0, width = 0, height = 0;  // output pixels, origin top-left
    float scale = 1;                          // output pixels per frame pixel
    bool operator==(const FrameViewport&) const = default;
};
FrameViewport FitFrame(int frameWidth, int frameHeight, int outputWidth, int outputHeight);

}  // namespace engine
