// MixStage: what a mix code carries - the theme, the background and each Basic slot in order with
// its beat (an index into the theme's beat list, -1 for an empty slot), its paused and solo marks
// and whether the slot is locked behind a rewarded video.
#pragma once

#include <vector>

#include "game/core/BackgroundType.h"
#include "game/core/BeatMode.h"

namespace game {

struct MixSlotState {
    int beat = -1;
    bool paused = false;
    bool solo = false;
    bool locked = false;

    bool operator==(const MixSlotState&) const = default;
};

struct MixStage {
    BeatMode theme = BeatMode::Gym;
    BackgroundType background = BackgroundType::Cemetery;
    std::vector<MixSlotState> slots;

    bool operator==(const MixStage&) const = default;
};

}  // namespace game
