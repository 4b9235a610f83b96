// ItemGridLayout: lays the shown children of a list container out in rows of equal cells, from the
// top centre down, so a list with hidden entries (themes switched off remotely) closes its gaps.
// Hidden children keep their place in the child order and are skipped. The engine has no layout
// groups; the home screen and the background chooser call this after changing what is shown.
#pragma once

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

struct ItemGridLayout {
    int columns = 2;
    engine::Vec2 cellSize{480, 300};
    engine::Vec2 spacing{24, 24};

    // Every shown UI child of `container` gets the cell of its rank among the shown ones: anchors and
    // pivot at the container's top centre, sized to the cell. A null container does nothing.
    void Apply(engine::Transform* container) const;
    // The top-centre anchored position of the cell at `rank`, in a grid of `count` items (the last
    // row is centred when it is not full).
    engine::Vec2 CellPosition(int rank, int count) const;
};

}  // namespace game
