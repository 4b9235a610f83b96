/*
 * Describes an audition level, where `dataLevelPath` comes from a cell and
 * GameDataMgr::ReadAuditions then uses it to load `dataLevel`, which no cell may fill.
 */
#include "game/data/DataMiniGameAudition.h"

namespace game {

const CsvFieldTable<DataMiniGameAudition>& DataMiniGameAudition::CsvFields() {
    static const CsvFieldTable<DataMiniGameAudition> fields = {
        CsvCell("mode", &DataMiniGameAudition::mode),
        CsvCell("difficultly", &DataMiniGameAudition::difficultly),
        CsvCell("dataLevelPath", &DataMiniGameAudition::dataLevelPath),
        CsvCell("isLock", &DataMiniGameAudition::isLock),
        CsvNotACell<DataMiniGameAudition>("dataLevel"),
    };
    return fields;
}

}  // namespace game
