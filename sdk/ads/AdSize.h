// AdSize: a banner size in density-independent points (pixels = points x dpi / 160).
#pragma once

namespace sdk {

struct AdSize {
    int width = 320;
    int height = 50;

    static constexpr int kFullWidth = -1;  // as a width: the whole screen width

    static AdSize Banner() { return {320, 50}; }
    // An anchored adaptive banner for a screen `widthDp` points wide: about 15% of the width, kept
    // between a phone's 50 and a tablet's 90 points.
    static AdSize AnchoredAdaptive(int widthDp) {
        int height = static_cast<int>(widthDp * 0.15f + 0.5f);
        return {widthDp, height < 50 ? 50 : height > 90 ? 90 : height};
    }
    static AdSize MediumRectangle() { return {300, 250}; }
};

}  // namespace sdk
