// DataBackground: one stage background of the "dataBackground" table - its chooser icon and price.
#pragma once

#include <string>

#include "game/core/BackgroundType.h"
#include "game/core/PriceType.h"
#include "game/data/CsvField.h"

namespace game {

struct DataBackground {
    BackgroundType type = BackgroundType::Cemetery;
    std::string iconPath;
    PriceType price = PriceType::Free;

    static const CsvFieldTable<DataBackground>& CsvFields();
};

}  // namespace game
