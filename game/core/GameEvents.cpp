/*
 * Ties pausing, resuming and restarting to the shared paused flag and the engine's time scale,
 * through handlers that the constructor adds to the bus's own actions.
 */
#include "game/core/GameEvents.h"

#include "engine/core/Time.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"

namespace game {

// A null root gives a null state. The pointer is taken once, so generalVariables must outlive the
// bus.
GameEvents::GameEvents(GameMgr* gameMgr)
    : GameEvents(gameMgr, gameMgr ? gameMgr->generalVariables.get() : nullptr) {}

GameEvents::GameEvents(GameMgr* gameMgr, GeneralVariables* state) : gameMgr(gameMgr), state_(state) {
    onPauseGame.Add(this, &GameEvents::OnPauseGameDefault);
    onResumeGame.Add(this, &GameEvents::OnResumeGameDefault);
    onRestart.Add(this, &GameEvents::OnRestartDefault);
}

void GameEvents::SetPaused(bool paused) {
    if (state_) state_->isPauseGame = paused;
    engine::Time::SetTimeScale(paused ? 0.0f : 1.0f);
}

void GameEvents::OnPauseGameDefault() {
    SetPaused(true);
}

void GameEvents::OnResumeGameDefault() {
    SetPaused(false);
}

void GameEvents::OnRestartDefault() {
    SetPaused(false);
    // Looked up when the event is raised, because the root creates adsMgr after this bus.
    if (gameMgr && gameMgr->adsMgr)
        gameMgr->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Banner, AdditionAdsType::General);
}

}  // namespace game
