/*
 * Fetches sprites by key, looking in the cache, then the row table, then the resources.
 */
#include "game/data/SpriteMgr.h"

#include <stdexcept>

#include "engine/resources/Resources.h"

namespace game {

engine::SpritePtr SpriteMgr::LoadSprite(const SpriteConfig::SpritePath& row) {
    engine::Resources& resources = engine::Resources::Instance();
    // Without a sprite name the path itself is the sprite; otherwise the sheet's sprites are
    // searched by name.
    if (row.spriteName.empty()) return resources.LoadSprite(row.path);
    for (const engine::SpritePtr& sprite : resources.LoadSprites(row.path))
        if (sprite && sprite->name == row.spriteName) return sprite;
    // GetSprite caches this null like a found sprite, so later requests skip the search.
    return nullptr;
}

engine::SpritePtr SpriteMgr::GetSprite(const EnumKey& _type) {
    if (auto it = dictSprites.find(_type); it != dictSprites.end()) return it->second;
    const SpriteConfig::SpritePath* row = SpriteConfig::Find(_type);
    if (!row) throw std::out_of_range("SpriteMgr: no sprite path for " + _type.text());
    return dictSprites.emplace(_type, LoadSprite(*row)).first->second;
}

}  // namespace game
