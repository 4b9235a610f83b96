/*
 * Lists the difficulty icons and finds a row by scanning the table in order, so the first match
 * wins.
 */
#include "game/data/SpriteConfig.h"

#include "game/core/Difficultly.h"

namespace game {

const std::vector<SpriteConfig::Row>& SpriteConfig::SpritePaths() {
    static const std::vector<Row> table = {
        {Difficultly::Easy, {"DifficultlyIcon/easy", ""}},
        {Difficultly::Medium, {"DifficultlyIcon/medium", ""}},
        {Difficultly::Hard, {"DifficultlyIcon/hard", ""}},
    };
    return table;
}

// The result points into the static table, so callers may hold it but must not delete it.
const SpriteConfig::SpritePath* SpriteConfig::Find(const EnumKey& key) {
    for (const auto& [rowKey, sprite] : SpritePaths())
        if (rowKey == key) return &sprite;
    return nullptr;
}

}  // namespace game
