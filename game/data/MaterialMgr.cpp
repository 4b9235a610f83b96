/*
 * Answers a material request from the cache first and from the path table only on a miss.
 */
#include "game/data/MaterialMgr.h"

#include <stdexcept>

#include "engine/resources/Resources.h"
#include "game/core/EnumText.h"
#include "game/data/MaterialConfig.h"

namespace game {

engine::MaterialPtr MaterialMgr::GetMaterial(MaterialName matname) {
    if (auto it = dictMaterials.find(matname); it != dictMaterials.end()) return it->second;
    const auto& paths = MaterialConfig::MaterialPaths();
    auto row = paths.find(matname);
    // Thrown before anything is cached, so a name without a row throws on every request.
    if (row == paths.end())
        throw std::out_of_range("MaterialMgr: no material path for MaterialName." + EnumToString(matname));
    return dictMaterials.emplace(matname, engine::Resources::Instance().LoadMaterial(row->second))
        .first->second;
}

}  // namespace game
