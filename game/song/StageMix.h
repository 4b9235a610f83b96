// StageMix: the Basic stage as a MixStage and back. Capture reads the slots as they stand; Check
// tells, before anything changes, whether a decoded code can be rebuilt on this device (the theme
// is on, its beats and slots exist); Apply puts the beats on the slots of a freshly started game in
// one frame, so they start in step, then pauses and solos them. Apply never unlocks anything: a
// locked slot or a beat still locked behind a rewarded video is left out and counted.
#pragma once

#include <optional>
#include <string>

#include "game/song/MixStage.h"

namespace game {

class GameplayMgr;

class StageMix {
  public:
    struct Applied {
        int beats = 0;
        int lockedLeftOut = 0;  // beats of the code that stayed out because of a lock here
    };

    // The running Basic stage; null outside a Basic game.
    static std::optional<MixStage> Capture(const GameplayMgr& stage);
    // The current stage's code, or empty outside a Basic game.
    static std::string CurrentCode();
    // False, with a message for the player, when this device cannot rebuild the stage.
    static bool Check(const MixStage& mix, const GameplayMgr& stage, std::string* error);
    static Applied Apply(const MixStage& mix, GameplayMgr& stage);
    // Slots the Basic stage is built with: the anchors under "containSlots".
    static int BasicSlotCount(const GameplayMgr& stage);
};

}  // namespace game
