/*
 * Turns the path table into a keyed map up front, while the templates themselves wait for their
 * first request.
 */
#include "game/data/PrefabsMgr.h"

#include <stdexcept>

#include "game/data/PrefabConfig.h"

namespace game {

PrefabsMgr::PrefabsMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {
    Init();
}

void PrefabsMgr::Init() {
    // emplace leaves a present key alone, so a repeated Init keeps existing entries.
    for (const auto& [name, path] : PrefabConfig::PrefabPath()) dictPrefabs.emplace(name, PrefabInfo(path));
}

const engine::GameObject* PrefabsMgr::GetPrefab(const EnumKey& _type) {
    auto it = dictPrefabs.find(_type);
    if (it == dictPrefabs.end()) throw std::out_of_range("PrefabsMgr: no template path for " + _type.text());
    return it->second.ObjectPrefab();
}

}  // namespace game
