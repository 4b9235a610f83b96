// Cell coordinates of a tile board, as the game counts them: x to the right, y upwards, cell (0, 0)
// the bottom-left cell. A CellGrid maps cells to local positions for a given cell size, with cell
// (0, 0)'s lower-left corner at the local origin.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct CellPos {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const CellPos&) const = default;
};

// The smallest box holding every non-empty cell; `min` and `max` are both inclusive.
struct CellBounds {
    CellPos min;
    CellPos max;
    bool empty = true;

    int width() const { return empty ? 0 : max.x - min.x + 1; }
    int height() const { return empty ? 0 : max.y - min.y + 1; }
    bool Contains(CellPos c) const {
        return !empty && c.x >= min.x && c.x <= max.x && c.y >= min.y && c.y <= max.y;
    }
    void Include(CellPos c) {
        if (empty) {
            min = max = c;
            empty = false;
            return;
        }
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    constexpr bool operator==(const CellBounds&) const = default;
};

struct CellGrid {
    Vec2 cellSize{1, 1};

    Vec2 CellToLocal(CellPos c) const { return {c.x * cellSize.x, c.y * cellSize.y}; }  // lower-left corner
    Vec2 CellCenterLocal(CellPos c) const { return CellToLocal(c) + cellSize * 0.5f; }
    Rect CellRect(CellPos c) const {
        Vec2 p = CellToLocal(c);
        return {p.x, p.y, cellSize.x, cellSize.y};
    }
    // A point on a shared edge belongs to the cell above / to the right of it.
    CellPos LocalToCell(Vec2 p) const {
        return {static_cast<int>(std::floor(p.x / cellSize.x)),
                static_cast<int>(std::floor(p.y / cellSize.y))};
    }
};

}  // namespace engine
