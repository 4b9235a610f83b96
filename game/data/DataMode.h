// DataMode: one beat theme of the "dataMode" table - its loop step length, the picture shown on the
// audition level cards and the character standing in an empty slot.
#pragma once

#include <string>

#include "game/core/BeatMode.h"
#include "game/data/CsvField.h"

namespace game {

struct DataMode {
    BeatMode mode = BeatMode::Gym;
    std::string animUIPrefab;
    std::string modeName;  // nothing reads it
    float timeLoop = 0;    // seconds of one step of the shared loop clock; must be positive
    std::string charDefaultPrefab;

    static const CsvFieldTable<DataMode>& CsvFields();
};

}  // namespace game
