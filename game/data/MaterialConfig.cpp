/*
 * Keeps the material paths in a function-local static, so all callers share one map.
 */
#include "game/data/MaterialConfig.h"

namespace game {

const std::map<MaterialName, std::string>& MaterialConfig::MaterialPaths() {
    static const std::map<MaterialName, std::string> table = {
        {MaterialName::GrayScale, "Grayscale"},
    };
    return table;
}

}  // namespace game
