/*
 * Offers home or restart after a lost game, and holds the clock and audio stopped from OnShown to
 * OnHidden.
 */
#include "game/audition/PopupAuditionFailed.h"

#include "game/audition/AuditionServices.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/ui/gameplay/GameplayServices.h"

namespace game {

void PopupAuditionFailed::SetUIEvents() {
    BindButton("bt_home", kTemplatePath, [] { GameplayServices::BackToHome(); });
    BindButton("bt_restart", kTemplatePath, [this] {
        if (GameMgr* root = GameMgr::instance; root && root->gameEvents) root->gameEvents->onRestart.Raise();
        Close();
        GameplayServices::ShowInterstitial();
    });
}

void PopupAuditionFailed::OnShown() {
    AuditionPopup::OnShown();
    AuditionServices::FreezeGame(true);
}

void PopupAuditionFailed::OnHidden() {
    AuditionPopup::OnHidden();
    // Undoes the freeze of OnShown; at time scale 0 the game screen would go on ignoring presses.
    AuditionServices::FreezeGame(false);
}

}  // namespace game
