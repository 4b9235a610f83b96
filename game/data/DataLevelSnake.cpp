/*
 * Maps the snake table's columns to DataLevelSnake; no member serves as a key, so GameDataMgr
 * keeps the records in a plain vector without a duplicate check.
 */
#include "game/data/DataLevelSnake.h"

namespace game {

const CsvFieldTable<DataLevelSnake>& DataLevelSnake::CsvFields() {
    static const CsvFieldTable<DataLevelSnake> fields = {
        CsvCell("iconMapPath", &DataLevelSnake::iconMapPath),
        CsvCell("prefabPath", &DataLevelSnake::prefabPath),
        CsvCell("speedStart", &DataLevelSnake::speedStart),
        CsvCell("deltaSpeedUp", &DataLevelSnake::deltaSpeedUp),
        CsvCell("isLock", &DataLevelSnake::isLock),
    };
    return fields;
}

}  // namespace game
