/*
 * Supplies the template paths that PrefabsMgr copies into its map at construction. Keys should
 * stay unique, because that copy keeps the first of two rows with equal keys.
 */
#include "game/data/PrefabConfig.h"

namespace game {

const std::vector<PrefabConfig::Row>& PrefabConfig::PrefabPath() {
    static const std::vector<Row> table = {
        {PrefabName::BaseCube, "Other/BaseCube"},
        {PrefabName::PointStartDraw, "Gameplay/PointStart"},
        {PrefabName::PointEndDraw, "Gameplay/PointEnd"},
        {PrefabName::DotLine, "Gameplay/DotLine"},
        {PrefabName::HeadSnake, "MiniGameSnake/Snake/snakeHead"},
        {PrefabName::BodySnake, "MiniGameSnake/Snake/snakeBody"},
        {PrefabName::FoodSnake, "MiniGameSnake/foodSnake"},
    };
    return table;
}

}  // namespace game
