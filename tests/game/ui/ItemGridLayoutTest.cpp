/*
 * Checks the grid arithmetic on its own through CellPosition(), then through Apply() on real
 * children. Positions are cell centres measured from the top centre of the list, with y going down
 * as negative values.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "game/ui/ItemGridLayout.h"

namespace {

using engine::Vec2;

TEST(ItemGridLayout, CellsFillRowsFromTheTopCentreAndCentreAShortLastRow) {
    const game::ItemGridLayout grid{2, {400, 300}, {20, 10}};
    struct Case {
        int rank, count;
        Vec2 expected;
    };
    // Columns are 400 + 20 = 420 apart, so a pair sits at -210 and 210. The first row's centre is
    // half a cell down, -150, and the next is 300 + 10 lower, -460. Rank 2 of 3 has no neighbour
    // and moves to x 0.
    const Case cases[] = {
        {0, 4, {-210, -150}}, {1, 4, {210, -150}}, {2, 4, {-210, -460}},
        {3, 4, {210, -460}},  {2, 3, {0, -460}},  // alone on its row
        {0, 1, {0, -150}},
    };
    for (const Case& c : cases) {
        const Vec2 at = grid.CellPosition(c.rank, c.count);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.rank << " of " << c.count;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.rank << " of " << c.count;
    }
}

TEST(ItemGridLayout, HiddenChildrenLeaveNoGap) {
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* list = world.CreateGameObject("list");
    list->transform().EnsureRect();
    engine::GameObject* items[3];
    for (int i = 0; i < 3; ++i) {
        items[i] = world.CreateGameObject("item", list);
        items[i]->transform().EnsureRect();
    }
    items[0]->SetActive(false);
    const game::ItemGridLayout grid{2, {100, 50}, {0, 0}};
    grid.Apply(&list->transform());

    // With item 0 inactive, item 1 takes rank 0: x is -100 / 2 and y is -50 / 2. Apply() also sets
    // the cell size and the top anchor.
    const engine::RectTransform& first = *items[1]->transform().rect();
    EXPECT_FLOAT_EQ(first.anchoredPosition.x, -50);
    EXPECT_FLOAT_EQ(first.anchoredPosition.y, -25);
    EXPECT_FLOAT_EQ(first.sizeDelta.x, 100);
    EXPECT_FLOAT_EQ(items[2]->transform().rect()->anchoredPosition.x, 50);
    EXPECT_FLOAT_EQ(items[2]->transform().rect()->anchorMin.y, 1);
}

}  // namespace
