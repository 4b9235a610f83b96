// The authored beat sheets (assets/**/X.beats.json) as the content tests see them: which clips a
// beat has, how many loop steps each lasts and at which packaged path the build renders them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace game::content {

struct SheetBeat {
    std::string id;
    int cycleLoop = 1;
    int clipCount = 0;
    bool lockByAds = false;
    std::vector<std::string> clipPaths;  // "<clipDir>/<id>_<k>"
};

struct Sheet {
    std::string file;
    std::string mode;
    float timeLoop = 0;
    bool oneShot = false;
    std::vector<SheetBeat> beats;
};

// Every sheet under the authored assets, in path order.
std::vector<Sheet> LoadAllSheets();
// The sheets of the ten themes only (not the UI sounds or the home tune).
std::vector<Sheet> LoadThemeSheets();

// A beat's clips loaded through the packaged resources; a missing clip is a null entry.
std::vector<engine::AudioClipPtr> LoadClips(const SheetBeat& beat);

}  // namespace game::content
