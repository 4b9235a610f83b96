// DataLevelSnake: one snake level of the "dataMapSnake" table (its index is the level number): the
// thumbnail, the map template, the starting speed and the speed-up step.
#pragma once

#include <string>

#include "game/data/CsvField.h"

namespace game {

struct DataLevelSnake {
    std::string iconMapPath;
    std::string prefabPath;
    float speedStart = 0;
    float deltaSpeedUp = 0;
    bool isLock = false;

    static const CsvFieldTable<DataLevelSnake>& CsvFields();
};

}  // namespace game
