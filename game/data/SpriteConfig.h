// SpriteConfig: the table from a key (an enumerator of any enumeration) to a packaged sprite: its
// path and, for a sheet, the name of the sprite in it (empty for a single sprite).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/data/EnumKey.h"

namespace game {

class SpriteConfig {
  public:
    struct SpritePath {
        std::string path;
        std::string spriteName;
    };
    using Row = std::pair<EnumKey, SpritePath>;

    // Filled once, on first use.
    static const std::vector<Row>& SpritePaths();
    // The row of `key`, or null.
    static const SpritePath* Find(const EnumKey& key);
};

}  // namespace game
