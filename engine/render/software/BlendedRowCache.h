#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/render/software/SpanShader.h"

namespace engine::raster {

// The texel rows a shrunk rectangle reads, blended across (BlendTexelRow) at the run's u and du. Pixel
// rows go down the texture, so a row asked for as the lower of a pair is mostly asked for again as
// the upper of the next pair: the slot used longest ago is the one to replace. The rows live in
// storage of the calling thread, so a thread uses one cache at a time.
class BlendedRowCache {
  public:
    BlendedRowCache(const SpanInput& in, int count) : in_(in), count_(count) {
        thread_local std::vector<uint64_t> storage[2];
        for (int k = 0; k < 2; ++k) {
            storage[k].resize(static_cast<size_t>(count));
            slots_[k].texels = storage[k].data();
        }
    }
    const uint64_t* Row(int row) {
        row = std::clamp(row, 0, in_.texture->height() - 1);
        ++clock_;
        for (Slot& s : slots_)
            if (s.row == row) {
                s.used = clock_;
                return s.texels;
            }
        Slot& s = slots_[0].used <= slots_[1].used ? slots_[0] : slots_[1];
        s.row = row;
        s.used = clock_;
        BlendTexelRow(*in_.texture, row, in_.u, in_.du, count_, s.texels);
        return s.texels;
    }

  private:
    struct Slot {
        int row = -1;
        uint64_t used = 0;
        uint64_t* texels = nullptr;
    };
    const SpanInput& in_;
    int count_;
    Slot slots_[2];
    uint64_t clock_ = 0;
};

}  // namespace engine::raster
