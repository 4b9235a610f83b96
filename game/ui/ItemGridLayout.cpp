/*
 * Places the active children of a container in centred rows. Apply first collects them, because
 * CellPosition needs the final count to centre the last row.
 */
#include "game/ui/ItemGridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"

namespace game {

engine::Vec2 ItemGridLayout::CellPosition(int rank, int count) const {
    const int perRow = std::max(columns, 1);
    const int row = rank / perRow;
    const int column = rank % perRow;
    // Cells in this row: 5 items in 2 columns leave 1 for row 2.
    const int inThisRow = std::min(perRow, count - row * perRow);
    const float rowWidth = inThisRow * cellSize.x + (inThisRow - 1) * spacing.x;
    // With the default sizes, rank 1 of 5 has rowWidth 984 and lands at x -492 + 240 + 504 = 252,
    // y -150; rank 4 is alone in its row and lands at x 0, y -798.
    const float x = -rowWidth / 2 + cellSize.x / 2 + column * (cellSize.x + spacing.x);
    const float y = -cellSize.y / 2 - row * (cellSize.y + spacing.y);
    return {x, y};
}

void ItemGridLayout::Apply(engine::Transform* container) const {
    if (!container) return;
    std::vector<engine::RectTransform*> shown;
    for (int i = 0; i < container->childCount(); ++i) {
        engine::Transform* child = container->GetChild(i);
        if (child->gameObject().activeSelf() && child->rect()) shown.push_back(child->rect());
    }
    const int count = static_cast<int>(shown.size());
    for (int rank = 0; rank < count; ++rank) {
        engine::RectTransform& cell = *shown[rank];
        cell.anchorMin = cell.anchorMax = {0.5f, 1};
        cell.pivot = {0.5f, 0.5f};
        cell.sizeDelta = cellSize;
        cell.anchoredPosition = CellPosition(rank, count);
    }
}

}  // namespace game
