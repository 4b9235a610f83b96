/*
 * Freezes the game when the popup is shown, fills its labels from the board and lets the game run
 * again when it is hidden. Time scale and audio pause are global, so each OnShown needs its
 * OnHidden, the one place here that undoes them. GetAllComponents must run before OnShown, or the
 * labels stay unfilled.
 */
#include "game/snake/PopupSnakeGameFailed.h"

#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/snake/SnakeScreens.h"
#include "game/stage/StageAds.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

using snake_screens::BindTap;
using snake_screens::Board;
constexpr const char* kPanel = "PopupSnakeGameFailed";

// Null covers both a missing object and one without a Text, so callers need a single check.
engine::Text* FindText(engine::Transform& root, const char* name) {
    engine::Transform* found = VondelFramework::TransformExtension::FindTransformRecursive(&root, name);
    return found ? found->gameObject().GetComponent<engine::Text>() : nullptr;
}

void PauseAudio(bool paused) {
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetPaused(paused);
}

}  // namespace

void PopupSnakeGameFailed::GetAllComponents() {
    BaseUI::GetAllComponents();
    txt_bestScore = FindText(transform(), "txt_bestscore");
    txt_score = FindText(transform(), "txt_score");
    txt_title = FindText(transform(), "txt_title");
}

void PopupSnakeGameFailed::SetUIEvents() {
    BindTap(transform(), "bt_restart", kPanel, [this] { OnClickRestart(); });
    BindTap(transform(), "bt_home", kPanel, [this] { OnClickHome(); });
}

void PopupSnakeGameFailed::OnShown() {
    BaseUI::OnShown();
    engine::Time::SetTimeScale(0);
    PauseAudio(true);
    const SnakeGameMgr* board = Board();
    // With no board the score counts as 0 and the title falls back to the lost one.
    const int score = board ? board->scoreLevel : 0;
    const int level = GeneralVariables::levelSnakeSelected;
    // Stored before the label below reads it back. With a best of 120, a score of 150 shows "BEST:
    // 150", while a score of 90 leaves 120 in place.
    if (PrefsMgr::GetBestScoreLevelSnake(level) < score) PrefsMgr::SetBestScoreLevelSnake(level, score);
    if (txt_bestScore)
        txt_bestScore->text = "BEST: " + std::to_string(PrefsMgr::GetBestScoreLevelSnake(level));
    if (txt_score) txt_score->text = "SCORE: " + std::to_string(score);
    if (txt_title) txt_title->text = board && board->isWon ? kWonTitle : kLostTitle;
}

void PopupSnakeGameFailed::OnHidden() {
    BaseUI::OnHidden();
    // Time returns to 1, whatever the scale was before OnShown.
    engine::Time::SetTimeScale(1);
    PauseAudio(false);
}

void PopupSnakeGameFailed::OnClickRestart() {
    AnalyticsLogMgr::FireBaseLogEvent(
        "PlayMiniGame",
        {{"GameType", "Snake"}, {"RestartLevel", std::to_string(GeneralVariables::levelSnakeSelected + 1)}});
    // Restart is raised before the popup is despawned; after that, only the static ad call
    // remains, which needs nothing from this object.
    if (GameMgr* root = GameMgr::instance; root && root->gameEvents) root->gameEvents->onRestart.Raise();
    VondelFramework::SimplePool::Despawn(gameObject());
    StageAds::ShowInterstitial();
}

void PopupSnakeGameFailed::OnClickHome() {
    // Nothing is despawned here; leaving the screen is left to BackToHome, and without a scene
    // manager the tap does nothing.
    if (GameMgr* root = GameMgr::instance; root && root->sceneMgr) root->sceneMgr->BackToHome();
}

}  // namespace game
