// The draw-order key of a world renderer. A key is a list of levels, each (sortingOrder, walk index):
// first the enclosing sorting groups, outermost first, then the renderer itself. Keys compare level
// by level, so a group takes its place among its siblings by its own order and walk index, and its
// members sort among themselves inside it.
//
// The walk index counts groups and renderers as the scene is walked depth-first in hierarchy order
// (roots in order, children by sibling index, an object's components in order; a group before the
// renderers of its own object). Equal orders therefore keep hierarchy order, every key is distinct,
// and the order is the same every frame. Groups nested deeper than kMaxLevels - 1 sort as part of
// the innermost group that fits.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct RenderSortKey {
    static constexpr int kMaxLevels = 4;

    std::array<int64_t, kMaxLevels> levels{};
    int count = 0;

    static constexpr int64_t Level(int order, uint32_t walkIndex) {
        return static_cast<int64_t>(order) * (int64_t{1} << 32) + walkIndex;
    }
    void PushGroup(int order, uint32_t walkIndex) {
        if (count < kMaxLevels - 1) levels[count++] = Level(order, walkIndex);
    }
    RenderSortKey WithRenderer(int order, uint32_t walkIndex) const {
        RenderSortKey k = *this;
        k.levels[k.count++] = Level(order, walkIndex);
        return k;
    }
    bool operator<(const RenderSortKey& o) const {
        const int n = count < o.count ? count : o.count;
        for (int i = 0; i < n; ++i)
            if (levels[i] != o.levels[i]) return levels[i] < o.levels[i];
        return count < o.count;
    }
};

}  // namespace engine
