// SpriteMgr: the sprite catalogue. GetSprite loads a SpriteConfig row on first request and keeps
// the result, also an empty one (a path or sheet entry that names nothing is not retried).
// Asking for a key without a row throws std::out_of_range naming the key.
#pragma once

#include <unordered_map>

#include "engine/render/Sprite.h"
#include "game/data/EnumKey.h"
#include "game/data/SpriteConfig.h"

namespace game {

class GameMgr;

class SpriteMgr {
  public:
    explicit SpriteMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    engine::SpritePtr GetSprite(const EnumKey& _type);
    // One row's sprite: the single sprite at the path, or the first of the sheet with that exact name.
    static engine::SpritePtr LoadSprite(const SpriteConfig::SpritePath& row);

    GameMgr* gameMgr;
    std::unordered_map<EnumKey, engine::SpritePtr, EnumKeyHash> dictSprites;
};

}  // namespace game
