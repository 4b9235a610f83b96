/*
 * Switches the main scene between the home screen and a game by showing and hiding popups and
 * canvases, without loading another scene. Each switch resets the time scale, swaps the screens,
 * stops the back-key watchers, raises its event and then tells the gameplay and audio managers.
 * BackToHome adds either a rating request or an ad after the switch. Optional managers are checked
 * for null, but gameMgr and its popupMgr must exist.
 */
#include "game/scenes/SceneMgr.h"

#include "engine/app/Runtime.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/DelayedCall.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/InAppReviewMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/StageAds.h"
#include "game/ui/AudioMgr.h"
#include "game/ui/PopupMgr.h"

namespace game {

namespace {

// A screen whose template is faulty is reported and skipped, so the switch itself still happens.
void Show(PopupMgr& popups, UIName name, CanvasType layer) {
    try {
        popups.ShowPopup(name, layer);
    } catch (const engine::ContentError& fault) {
        engine::log::Error(std::string("GAME: ") + fault.what());
    }
}

bool MediumRectangleLoaded() {
    return StageAds::CheckAdsLoaded(AdsNetwork::Applovin, AdsType::MRecBanner);
}

// The pending 1-second calls reach the root afresh: it may be gone by then.
PopupMgr* Popups() {
    return GameMgr::instance ? GameMgr::instance->popupMgr.get() : nullptr;
}

// The popup is checked when the delay ends, not when it is scheduled, because it may have been
// opened during that second.
void ShowMediumRectangleUnlessShowing() {
    PopupMgr* popups = Popups();
    if (popups && !popups->CheckPopupActive(UIName::PopupAdsMedium))
        Show(*popups, UIName::PopupAdsMedium, CanvasType::CanvasPopupGeneral);
}

}  // namespace

SceneMgr::SceneMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

void SceneMgr::StopInputWatchers() {
    if (corouCheckInputHome) gameMgr->StopCoroutine(corouCheckInputHome);
    if (corouCheckInputGameplay) gameMgr->StopCoroutine(corouCheckInputGameplay);
    // Clearing the handles makes a second call do nothing, so both switches can call this without
    // knowing which watcher ran.
    corouCheckInputHome = {};
    corouCheckInputGameplay = {};
}

void SceneMgr::LoadSceneHome() {
    // The delayed calls run on game time, so a time scale left at zero by a paused game would hold
    // them back.
    engine::Time::SetTimeScale(1);
    // Drops a popup still due from entering the game, which would otherwise open over the home
    // screen.
    if (tweenMediumRectangle.IsActive()) tweenMediumRectangle.Kill();
    PopupMgr& popups = *gameMgr->popupMgr;
    if (popups.loadingOverlay) popups.loadingOverlay->SetActive(true);
    popups.ActiveCanvasHome();
    popups.DeactiveCanvasGameplay();
    Show(popups, UIName::UIHome, CanvasType::CanvasHome);
    for (UIName name : {UIName::UIGameplay, UIName::UIGameplayAudition, UIName::UIGameplaySnake,
                        UIName::PopupAuditionFailed, UIName::PopupSnakeGameFailed})
        popups.HidePopUp(name);
    // The back key is the root's BackKey component, the same on every screen.
    StopInputWatchers();
    // Listeners hear of the leave before QuitGame runs, so they can still see the game as it was.
    if (gameMgr->gameEvents && gameMgr->gameEvents->onLeaveGame.HasListeners())
        gameMgr->gameEvents->onLeaveGame.Raise();
    if (gameMgr->gameplayMgr) gameMgr->gameplayMgr->QuitGame();
    if (gameMgr->audioMgr) gameMgr->audioMgr->PlaySound(SoundID::BackgroundMusicHome, true);
}

void SceneMgr::LoadGameplay() {
    engine::Time::SetTimeScale(1);
    // Every game plays one theme's singers: load them (and let the previous theme go) first.
    if (gameMgr->gameDataMgr) gameMgr->gameDataMgr->EnterTheme(GeneralVariables::beatModeSelected);
    PopupMgr& popups = *gameMgr->popupMgr;
    if (popups.loadingOverlay) popups.loadingOverlay->SetActive(true);
    popups.ActiveCanvasGameplay();
    popups.DeactiveCanvasHome();
    if (gameMgr->mainCamera) gameMgr->mainCamera->transform().SetPosition({0, 0, -10});
    switch (GeneralVariables::gameMode) {
        case GameMode::Snake:
            Show(popups, UIName::UIGameplaySnake, CanvasType::CanvasGameplay);
            break;
        case GameMode::Audition:
            Show(popups, UIName::UIGameplayAudition, CanvasType::CanvasGameplay);
            break;
        case GameMode::Basic:
            Show(popups, UIName::UIGameplay, CanvasType::CanvasGameplay);
            break;
    }
    // The handle remembers one call only, so the earlier one is cancelled before a new one can
    // take its place.
    if (tweenMediumRectangle.IsActive()) tweenMediumRectangle.Kill();
    // With no medium rectangle loaded, the collapsible and banner request goes out at once;
    // otherwise the popup is due in a second.
    if (!MediumRectangleLoaded())
        StageAds::RequestCollapAndShowBannerMax();
    else
        tweenMediumRectangle =
            engine::DelayedCall(kDelayAdAfterSwitch, [] { ShowMediumRectangleUnlessShowing(); });
    popups.HidePopUp(UIName::UIHome);
    // The lock is lifted before onEnterGame and StartGame, so neither starts with gameplay still
    // locked.
    if (gameMgr->generalVariables) gameMgr->generalVariables->isLockGameplay = false;
    StopInputWatchers();
    if (gameMgr->gameEvents && gameMgr->gameEvents->onEnterGame.HasListeners())
        gameMgr->gameEvents->onEnterGame.Raise();
    if (gameMgr->gameplayMgr) gameMgr->gameplayMgr->StartGame();
    if (gameMgr->audioMgr) gameMgr->audioMgr->StopSound(SoundID::BackgroundMusicHome);
    // Stamped after the screens and the game have been set up, so time measured from here leaves
    // out work done earlier in the switch.
    TimeMgr::timeEnterGameplay = engine::Time::time();
}

void SceneMgr::BackToHome() {
    // Must come first: LoadSceneHome kills the pending medium-rectangle call, so an ad scheduled
    // before it would be cancelled.
    LoadSceneHome();
    const bool rateOff = gameMgr->remoteConfigMgr && gameMgr->remoteConfigMgr->GetValueRemoteConfig<bool>(
                                                         FirebaseRemoteKey::IsOffShowRateBackHome);
    // Once the rating flag is saved, or while the remote switch is on, the return leads to an ad;
    // otherwise the rating is asked for.
    if (PrefsMgr::IsRateGame() || rateOff)
        OfferAdOnTheWayHome();
    else
        AskRatingOnce();
}

// An interstitial is shown at once when no medium rectangle is loaded or its popup is already
// open; otherwise the popup follows after the delay, and entering a game in the meantime cancels
// it.
void SceneMgr::OfferAdOnTheWayHome() {
    if (!MediumRectangleLoaded() || gameMgr->popupMgr->CheckPopupActive(UIName::PopupAdsMedium))
        StageAds::ShowInterstitial();
    else
        tweenMediumRectangle =
            engine::DelayedCall(kDelayAdAfterSwitch, [] { ShowMediumRectangleUnlessShowing(); });
}

void SceneMgr::AskRatingOnce() {
    // The lambda captures nothing and looks the root up when it runs, because the root may be
    // destroyed within the second.
    engine::DelayedCall(kDelayAdAfterSwitch, [] {
        GameMgr* root = GameMgr::instance;
        if (!root) return;
        // The cause and the saved flag are set before the review opens. The flag is saved even
        // when there is no review manager, so the next return takes the ad path.
        GeneralVariables::causeLeaveGame = CauseLeaveGame::RateGame;
        PrefsMgr::SetIsRateGame(true);
        if (root->inAppReviewMgr) root->inAppReviewMgr->RateAndReview();
    });
}

}  // namespace game
