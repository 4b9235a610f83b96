/*
 * Ties the columns of the background table to the record's members; `type` is the key that
 * GameDataMgr requires and keeps unique.
 */
#include "game/data/DataBackground.h"

namespace game {

const CsvFieldTable<DataBackground>& DataBackground::CsvFields() {
    static const CsvFieldTable<DataBackground> fields = {
        CsvCell("type", &DataBackground::type),
        CsvCell("iconPath", &DataBackground::iconPath),
        CsvCell("price", &DataBackground::price),
    };
    return fields;
}

}  // namespace game
