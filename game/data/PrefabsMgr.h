// PrefabsMgr: the template catalogue. Built by the root; one PrefabInfo per row of
// PrefabConfig::PrefabPath. GetPrefab loads a template on first request and reuses it after.
// Asking for a key without a row throws std::out_of_range naming the key.
#pragma once

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "game/data/EnumKey.h"
#include "game/data/PrefabInfo.h"

namespace game {

class GameMgr;

class PrefabsMgr {
  public:
    // Runs Init at once.
    explicit PrefabsMgr(GameMgr* gameMgr);

    void Init();
    // Null when the row's path names no packaged template (asked again next time).
    const engine::GameObject* GetPrefab(const EnumKey& _type);

    GameMgr* gameMgr;
    std::unordered_map<EnumKey, PrefabInfo, EnumKeyHash> dictPrefabs;
};

}  // namespace game
