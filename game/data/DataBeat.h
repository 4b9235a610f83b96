// DataBeat: one beat of the "dataBeats" table - its singer template, palette icon, lock and theme.
// `id` is unique over all themes. `guyPrefab` is no column: the catalogue loads it from prefabPath.
#pragma once

#include <string>

#include "game/core/BeatMode.h"
#include "game/data/CsvField.h"

namespace engine {
class GameObject;
}

namespace game {

struct DataBeat {
    std::string id;
    std::string prefabPath;
    std::string iconOnPath;
    const engine::GameObject* guyPrefab = nullptr;  // null when prefabPath names no template
    float timeDelayPlay = 0;                        // kept with the beat; nothing reads it
    bool isLockByAds = false;
    BeatMode modeType = BeatMode::Gym;

    static const CsvFieldTable<DataBeat>& CsvFields();
};

}  // namespace game
