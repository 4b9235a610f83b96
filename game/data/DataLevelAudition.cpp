/*
 * Describes one audition step; GameDataMgr::ReadAuditions applies this same field table to the
 * separate step table of each level in turn.
 */
#include "game/data/DataLevelAudition.h"

namespace game {

const CsvFieldTable<DataLevelAudition>& DataLevelAudition::CsvFields() {
    static const CsvFieldTable<DataLevelAudition> fields = {
        CsvCell("idBeat", &DataLevelAudition::idBeat),
        CsvCell("timePerNode", &DataLevelAudition::timePerNode),
        CsvCell("maxNode", &DataLevelAudition::maxNode),
        CsvCell("maxWrongNode", &DataLevelAudition::maxWrongNode),
    };
    return fields;
}

}  // namespace game
