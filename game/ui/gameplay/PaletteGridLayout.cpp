/*
 * Places the active children in a grid and shrinks the whole grid when its rows would not fit the
 * container's height. Inactive children take no cell, so the others close up.
 */
#include "game/ui/gameplay/PaletteGridLayout.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "game/ui/ItemGridLayout.h"

namespace game {

PaletteGridLayout::Cell PaletteGridLayout::CellOf(int index, int count, float height) const {
    const int perRow = std::max(1, columns);
    // Rounds up: 9 buttons in 4 columns give (9 + 3) / 4 = 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    const float needed = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    // Three rows of 100 with gaps of 10 need 320; a height of 240 gives scale 0.75. A container
    // without height leaves the scale at 1.
    const float scale = needed > height && needed > 0 && height > 0 ? height / needed : 1.0f;

    // The scaled grid is laid out like any item grid.
    const ItemGridLayout scaled{columns, cellSize * scale, spacing * scale};
    return {scaled.CellPosition(index, count), scale};
}

void PaletteGridLayout::Layout() {
    std::vector<engine::GameObject*> shown;
    for (size_t i = 0; i < gameObject()->childCount(); ++i) {
        engine::GameObject* child = gameObject()->child(i);
        if (child->activeSelf()) shown.push_back(child);
    }
    const engine::RectTransform* container = transform().rect();
    const float height = container ? container->size().y : 0;
    const int count = static_cast<int>(shown.size());
    for (int i = 0; i < count; ++i) {
        engine::RectTransform& rect = shown[i]->transform().EnsureRect();
        const Cell cell = CellOf(i, count, height);
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.pivot = {0.5f, 0.5f};
        // The size stays unscaled because the local scale below already shrinks the button with
        // its contents.
        rect.sizeDelta = cellSize;
        rect.anchoredPosition = cell.center;
        shown[i]->transform().SetLocalScale({cell.scale, cell.scale});
    }
}

}  // namespace game
