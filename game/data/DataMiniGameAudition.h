// DataMiniGameAudition: one audition level of the "dataAudition" table. `dataLevel` is no column:
// the catalogue fills it from the step table at dataLevelPath. The level number shown to the player
// is its index in the table + 1.
#pragma once

#include <string>
#include <vector>

#include "game/core/BeatMode.h"
#include "game/core/Difficultly.h"
#include "game/data/CsvField.h"
#include "game/data/DataLevelAudition.h"

namespace game {

struct DataMiniGameAudition {
    BeatMode mode = BeatMode::Gym;  // whose beats and picture the level uses
    Difficultly difficultly = Difficultly::Easy;
    std::string dataLevelPath;
    bool isLock = false;
    std::vector<DataLevelAudition> dataLevel;

    static const CsvFieldTable<DataMiniGameAudition>& CsvFields();
};

}  // namespace game
