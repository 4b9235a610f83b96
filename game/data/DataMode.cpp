/*
 * Maps the theme table's columns to DataMode; conversion accepts any number for `timeLoop`, and
 * GameDataMgr::ReadModes enforces that it is positive.
 */
#include "game/data/DataMode.h"

namespace game {

const CsvFieldTable<DataMode>& DataMode::CsvFields() {
    static const CsvFieldTable<DataMode> fields = {
        CsvCell("mode", &DataMode::mode),
        CsvCell("animUIPrefab", &DataMode::animUIPrefab),
        CsvCell("modeName", &DataMode::modeName),
        CsvCell("timeLoop", &DataMode::timeLoop),
        CsvCell("charDefaultPrefab", &DataMode::charDefaultPrefab),
    };
    return fields;
}

}  // namespace game
