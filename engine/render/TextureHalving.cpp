#include "engine/render/TextureHalving.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

// The source texels under destination texel `i` of `to`, resampling `from` texels: their first index
// and the weight of each of at most three texels (the span is between one and two texels wide).
struct Footprint {
    int first = 0;
    float weight[3] = {0, 0, 0};
};

Footprint FootprintOf(int i, int from, int to) {
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    const float begin = i * scale, end = (i + 1) * scale;
    Footprint f;
    f.first = static_cast<int>(begin);
    for (int k = 0; k < 3; ++k) {
        const int texel = f.first + k;
        if (texel >= from) break;
        const float lo = std::max(begin, static_cast<float>(texel));
        const float hi = std::min(end, static_cast<float>(texel + 1));
        f.weight[k] = std::max(0.0f, hi - lo);
    }
    return f;
}

uint8_t ToTexel(float v) {
    return static_cast<uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
}

// Even sizes: each half texel is exactly a 2 x 2 block, so whole numbers do (the images of a window
// are halved as the first frame that shows them is drawn, so this is on the way to the screen).
std::vector<uint8_t> HalveEvenTexels(const std::vector<uint8_t>& rgba, int width, int height) {
    const int hw = width / 2, hh = height / 2;
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out(static_cast<size_t>(hw) * hh * 4);
    uint8_t* o = out.data();
    for (int y = 0; y < hh; ++y) {
        const uint8_t* top = rgba.data() + static_cast<size_t>(2 * y) * stride;
        const uint8_t* bottom = top + stride;
        for (int x = 0; x < hw; ++x, o += 4, top += 8, bottom += 8) {
            const uint8_t* t[4] = {top, top + 4, bottom, bottom + 4};
            const uint32_t alpha = t[0][3] + t[1][3] + t[2][3] + t[3][3];
            for (int c = 0; c < 3; ++c) {
                if (alpha > 0) {
                    const uint32_t colour =
                        t[0][3] * t[0][c] + t[1][3] * t[1][c] + t[2][3] * t[2][c] + t[3][3] * t[3][c];
                    o[c] = static_cast<uint8_t>((2 * colour + alpha) / (2 * alpha));
                } else {
                    o[c] = static_cast<uint8_t>((t[0][c] + t[1][c] + t[2][c] + t[3][c] + 2) / 4);
                }
            }
            o[3] = static_cast<uint8_t>((alpha + 2) / 4);
        }
    }
    return out;
}

}  // namespace

std::vector<uint8_t> HalveTexels(const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return {};
    if (width % 2 == 0 && height % 2 == 0) return HalveEvenTexels(rgba, width, height);
    const int hw = HalvedSize(width), hh = HalvedSize(height);
    std::vector<Footprint> columns(static_cast<size_t>(hw));
    for (int x = 0; x < hw; ++x) columns[static_cast<size_t>(x)] = FootprintOf(x, width, hw);
    std::vector<uint8_t> out(static_cast<size_t>(hw) * hh * 4);
    for (int y = 0; y < hh; ++y) {
        const Footprint row = FootprintOf(y, height, hh);
        for (int x = 0; x < hw; ++x) {
            const Footprint& column = columns[static_cast<size_t>(x)];
            float colour[3] = {0, 0, 0}, plain[3] = {0, 0, 0}, alpha = 0, area = 0;
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const float w = row.weight[j] * column.weight[i];
                    if (w <= 0) continue;
                    const uint8_t* t =
                        &rgba[(static_cast<size_t>(row.first + j) * width + column.first + i) * 4];
                    for (int c = 0; c < 3; ++c) {
                        colour[c] += w * t[3] * t[c];
                        plain[c] += w * t[c];
                    }
                    alpha += w * t[3];
                    area += w;
                }
            }
            uint8_t* o = &out[(static_cast<size_t>(y) * hw + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = ToTexel(alpha > 0 ? colour[c] / alpha : plain[c] / area);
            o[3] = ToTexel(alpha / area);
        }
    }
    return out;
}

}  // namespace engine
