// MaterialMgr: the material catalogue. GetMaterial loads a MaterialConfig row on first request and
// keeps the result, also an empty one (a path that names nothing is not retried). A name without a
// row throws std::out_of_range.
#pragma once

#include <map>

#include "engine/render/Material.h"
#include "game/data/MaterialName.h"

namespace game {

class GameMgr;

class MaterialMgr {
  public:
    explicit MaterialMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    engine::MaterialPtr GetMaterial(MaterialName matname);

    GameMgr* gameMgr;
    std::map<MaterialName, engine::MaterialPtr> dictMaterials;
};

}  // namespace game
