// MaterialConfig: the table from a MaterialName to its packaged material path.
#pragma once

#include <map>
#include <string>

#include "game/data/MaterialName.h"

namespace game {

class MaterialConfig {
  public:
    // Filled once, on first use.
    static const std::map<MaterialName, std::string>& MaterialPaths();
};

}  // namespace game
