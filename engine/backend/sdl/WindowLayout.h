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

}  // namespace engine
