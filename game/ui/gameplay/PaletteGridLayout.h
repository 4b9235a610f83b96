// PaletteGridLayout: places the active children of its object in a grid of `columns` cells, rows from
// the top, each row centred (so a short last row sits in the middle). When the rows would not fit
// the container's height the cells shrink together, so a theme with many beats still shows all of
// them. The engine has no layout groups; the palette asks for a layout after it changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class PaletteGridLayout : public engine::ComponentT<PaletteGridLayout> {
  public:
    int columns = 5;
    engine::Vec2 cellSize{180, 200};
    engine::Vec2 spacing{16, 10};

    void Layout();
    // The centre of cell `index` (of `count`) relative to the container's top centre, and the scale
    // the cells get, for a container of height `height`.
    struct Cell {
        engine::Vec2 center;
        float scale = 1;
    };
    Cell CellOf(int index, int count, float height) const;
};

}  // namespace game
