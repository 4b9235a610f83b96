// DataLevelAudition: one step of an audition level, a row of the level's own step table (named by
// DataMiniGameAudition::dataLevelPath): the beat it adds to the song and its arrow budget.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/CsvField.h"

namespace game {

struct DataLevelAudition {
    std::string idBeat;
    float timePerNode = 0;     // seconds allowed per arrow
    int32_t maxNode = 0;       // arrows in the step
    int32_t maxWrongNode = 0;  // wrong presses allowed

    static const CsvFieldTable<DataLevelAudition>& CsvFields();
};

}  // namespace game
