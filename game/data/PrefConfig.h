// PrefConfig: for every PrefKeyDeclare, the stored key pattern ("BestScoreLevelSnake_{0}" takes the
// level number) and the default a read returns while nothing is stored. The default's kind is the
// kind of the setting: a boolean, a 32-bit integer, a 32-bit float or a local date and time.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <variant>

#include "game/core/LocalDateTime.h"
#include "game/data/PrefKeyDeclare.h"

namespace game {

using PrefValue = std::variant<bool, int32_t, float, LocalDateTime>;

struct PrefRow {
    std::string_view keyPattern;
    PrefValue defaultValue;
};

class PrefConfig {
  public:
    // Filled on first use.
    static const std::map<PrefKeyDeclare, PrefRow>& KeyPrefs();
};

}  // namespace game
