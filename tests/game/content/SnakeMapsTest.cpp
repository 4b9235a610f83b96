// The snake maps of "dataMapSnake": each thumbnail loads, each map template loads with a tile map
// made of the ground tiles the board rules know and of walls, and has one "pointStart" on ground from
// which the snake can reach every ground cell (a food may be placed on any of them) and can make its
// first moves upwards, the way it faces at the start.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/tilemap/Tilemap.h"
#include "game/content/PackagedContent.h"
#include "game/content/PackagedTable.h"
#include "game/data/CSVSerializer.h"
#include "game/data/DataLevelSnake.h"

namespace game {
namespace {

// The names the board counts as ground; every other tile, and every empty cell, is a wall.
const std::set<std::string> kGroundTiles = {"d1",  "d2",  "d3",  "d4",  "d4_2", "d4_3", "d5",  "d5_2", "d5_3",
                                            "d6",  "d7",  "d8",  "d9",  "d10",  "d11",  "d12", "d13",  "d14",
                                            "d15", "d16", "d17", "d18", "d19",  "d20",  "d21", "d22",  "d23"};
// The walls the snake tileset draws.
const std::set<std::string> kWallTiles = {"hedge", "bush", "rock", "water", "brick", "pillar", "dune"};
// Free cells the head needs straight above the start, so a player has time to steer after the tap.
constexpr int kFreeCellsAboveStart = 4;

class SnakeMapsTest : public ::testing::Test {
  protected:
    void SetUp() override { content::UsePackagedContent(); }
    void TearDown() override { engine::Resources::Instance().ClearCache(); }
};

using content::ReadTable;

struct Board {
    const engine::Tilemap* tilemap = nullptr;
    engine::CellBounds bounds;
    bool IsGround(engine::CellPos c) const {
        return bounds.Contains(c) && kGroundTiles.count(tilemap->GetTileName(c)) > 0;
    }
};

// Ground cells reachable from `start` by steps up, down, left and right.
std::set<std::pair<int, int>> Reachable(const Board& board, engine::CellPos start) {
    std::set<std::pair<int, int>> seen{{start.x, start.y}};
    std::vector<engine::CellPos> todo{start};
    while (!todo.empty()) {
        const engine::CellPos c = todo.back();
        todo.pop_back();
        for (engine::CellPos n :
             {engine::CellPos{c.x + 1, c.y}, {c.x - 1, c.y}, {c.x, c.y + 1}, {c.x, c.y - 1}})
            if (board.IsGround(n) && seen.insert({n.x, n.y}).second) todo.push_back(n);
    }
    return seen;
}

std::vector<const engine::GameObject*> DirectChildrenNamed(const engine::GameObject& parent,
                                                           const std::string& name) {
    std::vector<const engine::GameObject*> found;
    for (size_t i = 0; i < parent.childCount(); ++i)
        if (parent.child(i)->name() == name) found.push_back(parent.child(i));
    return found;
}

TEST_F(SnakeMapsTest, EveryThumbnailLoads) {
    const std::vector<DataLevelSnake> levels = ReadTable<DataLevelSnake>("dataMapSnake");
    ASSERT_GE(levels.size(), 6u);
    for (const DataLevelSnake& level : levels) {
        const engine::SpritePtr icon = engine::Resources::Instance().LoadSprite(level.iconMapPath);
        ASSERT_NE(icon, nullptr) << level.iconMapPath;
        EXPECT_EQ(icon->rect.w, icon->rect.h) << level.iconMapPath;
    }
}

TEST_F(SnakeMapsTest, EveryMapIsAWalledBoardOfKnownTilesWithAReachableStart) {
    for (const DataLevelSnake& level : ReadTable<DataLevelSnake>("dataMapSnake")) {
        SCOPED_TRACE(level.prefabPath);
        const engine::GameObject* map = engine::Resources::Instance().LoadTemplate(level.prefabPath);
        ASSERT_NE(map, nullptr);
        Board board;
        board.tilemap = map->GetComponentInChildren<engine::Tilemap>(true);
        ASSERT_NE(board.tilemap, nullptr);
        EXPECT_EQ(board.tilemap, map->GetComponent<engine::Tilemap>())
            << "the board is the first tile map, on the map itself; the land around it lies below";
        ASSERT_TRUE(board.tilemap->loaded()) << board.tilemap->map;
        board.bounds = board.tilemap->cellBounds();
        ASSERT_FALSE(board.bounds.empty);

        int ground = 0, walls = 0;
        for (int y = board.bounds.min.y; y <= board.bounds.max.y; ++y)
            for (int x = board.bounds.min.x; x <= board.bounds.max.x; ++x) {
                const std::string& name = board.tilemap->GetTileName({x, y});
                EXPECT_TRUE(kGroundTiles.count(name) || kWallTiles.count(name))
                    << "unknown tile \"" << name << "\" at " << x << "," << y;
                board.IsGround({x, y}) ? ++ground : ++walls;
            }
        EXPECT_GT(walls, 0);

        const std::vector<const engine::GameObject*> starts = DirectChildrenNamed(*map, "pointStart");
        ASSERT_EQ(starts.size(), 1u);
        const engine::Vec3 p = starts[0]->transform().localPosition();
        // The board takes the start cell as the position rounded; a start off the cell corner would
        // depend on the rounding.
        EXPECT_EQ(p.x, std::nearbyint(p.x));
        EXPECT_EQ(p.y, std::nearbyint(p.y));
        const engine::CellPos start{static_cast<int>(p.x), static_cast<int>(p.y)};
        ASSERT_TRUE(board.IsGround(start)) << "start " << start.x << "," << start.y;
        for (int k = 1; k <= kFreeCellsAboveStart; ++k)
            EXPECT_TRUE(board.IsGround({start.x, start.y + k})) << "the first move up hits a wall at " << k;
        EXPECT_EQ(Reachable(board, start).size(), static_cast<size_t>(ground))
            << "ground the snake cannot reach";
    }
}

}  // namespace
}  // namespace game
