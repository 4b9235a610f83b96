/*
 * Offers endless play or more listening after a won level by calling the game screen directly.
 */
#include "game/audition/PopupAuditionVictory.h"

#include "game/audition/AuditionServices.h"
#include "game/audition/UIGameplayAudition.h"

namespace game {

void PopupAuditionVictory::SetUIEvents() {
    BindButton("bt_endless", kTemplatePath, [this] {
        // currentStep already equals the level length here, so LoadStep finds no step data and
        // takes its endless branch.
        if (UIGameplayAudition* screen = AuditionServices::Screen()) screen->LoadStep();
        AuditionServices::LogLevelEvent("ContinuePlayEndlessLevel");
        Close();
    });
    BindButton("bt_continue_listen", kTemplatePath, [this] {
        if (UIGameplayAudition* screen = AuditionServices::Screen()) screen->SetFinishedGame();
        Close();
    });
}

}  // namespace game
