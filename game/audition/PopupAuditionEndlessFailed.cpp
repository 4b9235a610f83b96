/*
 * Closes endless play by showing the step reached and offering a restart or more listening. On
 * creation the popup registers itself with the UI manager; the game screen shows it and then hands
 * the failed step to SetContentUI.
 */
#include "game/audition/PopupAuditionEndlessFailed.h"

#include "engine/ui/Text.h"
#include "game/audition/AuditionServices.h"
#include "game/audition/UIGameplayAudition.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/ui/UIMgr.h"
#include "game/ui/gameplay/GameplayServices.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

void PopupAuditionEndlessFailed::OnCreated() {
    AuditionPopup::OnCreated();
    if (GameMgr* root = GameMgr::instance; root && root->uiMgr)
        root->uiMgr->popupAuditionEndlessFailed = this;
}

void PopupAuditionEndlessFailed::GetAllComponents() {
    AuditionPopup::GetAllComponents();
    txt_currentStep =
        &RequiredChildComponent<engine::Text>(transform(), "txt_maxStep", kTemplatePath, "Text");
}

void PopupAuditionEndlessFailed::SetUIEvents() {
    BindButton("bt_restart", kTemplatePath, [this] {
        // The game screen subscribes its OnShown to this event, so a restart is the same full
        // reset as showing the screen.
        if (GameMgr* root = GameMgr::instance; root && root->gameEvents) root->gameEvents->onRestart.Raise();
        Close();
        GameplayServices::ShowInterstitial();
    });
    BindButton("bt_continue_listen", kTemplatePath, [this] {
        if (UIGameplayAudition* screen = AuditionServices::Screen()) screen->SetFinishedGame();
        Close();
    });
}

void PopupAuditionEndlessFailed::SetContentUI(int _currentStep) {
    // Step 7 reads "Max Step : 8". Until GetAllComponents has found the text, the call does
    // nothing.
    if (txt_currentStep) txt_currentStep->text = "Max Step : " + std::to_string(_currentStep + 1);
}

}  // namespace game
