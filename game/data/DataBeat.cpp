/*
 * Maps the beat table's columns to DataBeat, with `id` as the unique key.
 */
#include "game/data/DataBeat.h"

namespace game {

const CsvFieldTable<DataBeat>& DataBeat::CsvFields() {
    // CsvNotACell needs the record type spelled out, since it gets no member pointer to deduce it
    // from.
    static const CsvFieldTable<DataBeat> fields = {
        CsvCell("id", &DataBeat::id),
        CsvCell("prefabPath", &DataBeat::prefabPath),
        CsvCell("iconOnPath", &DataBeat::iconOnPath),
        CsvNotACell<DataBeat>("guyPrefab"),
        CsvCell("timeDelayPlay", &DataBeat::timeDelayPlay),
        CsvCell("isLockByAds", &DataBeat::isLockByAds),
        CsvCell("modeType", &DataBeat::modeType),
    };
    return fields;
}

}  // namespace game
