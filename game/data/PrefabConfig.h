// PrefabConfig: the table from a template name to its packaged resource path, in table order.
// Keys are enumerators (EnumKey) so that rows of other enumerations may join the table later.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/data/EnumKey.h"
#include "game/data/PrefabName.h"

namespace game {

class PrefabConfig {
  public:
    using Row = std::pair<EnumKey, std::string>;

    // Filled once, on first use.
    static const std::vector<Row>& PrefabPath();
};

}  // namespace game
