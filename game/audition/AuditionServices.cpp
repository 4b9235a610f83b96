/*
 * Static helpers the audition screens share: they turn the selected level into report text, reach
 * the game screen through the root, and stop or restart time and sound together.
 */
#include "game/audition/AuditionServices.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/ui/UIMgr.h"

namespace game {

std::string AuditionServices::LevelNumber() {
    return std::to_string(GeneralVariables::levelAuditionSelected + 1);
}

void AuditionServices::LogLevelEvent(const std::string& key) {
    AnalyticsLogMgr::FireBaseLogEvent("PlayMiniGame", {{"GameType", "Audition"}, {key, LevelNumber()}});
}

UIGameplayAudition* AuditionServices::Screen() {
    GameMgr* root = GameMgr::instance;
    // Null while the root or its UI manager is missing, so callers test the result.
    return root && root->uiMgr ? root->uiMgr->uiGameplayAudition : nullptr;
}

void AuditionServices::FreezeGame(bool frozen) {
    // Unfreezing sets the scale to 1, not to an earlier value, and freezes are not counted.
    engine::Time::SetTimeScale(frozen ? 0.0f : 1.0f);
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetPaused(frozen);
}

}  // namespace game
