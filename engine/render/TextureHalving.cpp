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

}  // namespace

std::vector<uint8_t> HalveTexels(const std::vector<uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return {};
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
