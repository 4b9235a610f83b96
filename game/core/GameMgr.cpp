/*
 * Starts the game and then serves as its hub for managers, background handling and delayed
 * callbacks. Start takes the offered services, builds the managers and launches two coroutines:
 * one waits for the network and initialises the ad networks, the other holds the loading screen
 * for a fixed delay. When that delay ends, the load count drops to 0 and StartupCompletion opens
 * the home scene. A content error while the managers are being built ends this path before either
 * coroutine starts. The managers keep a pointer to this root and find each other through it, so
 * their creation order matters.
 */
#include "game/core/GameMgr.h"

#include <cstdio>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSearch.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/Applovin.h"
#include "game/ads/PopupBannerGuard.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameEvents.h"
#include "game/core/GameFreeze.h"
#include "game/core/GameServices.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/core/TutorialMgr.h"
#include "game/core/UltilEffect.h"
#include "game/data/GameConfig.h"
#include "game/data/GameDataMgr.h"
#include "game/data/MaterialMgr.h"
#include "game/data/PrefabsMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/data/SpriteMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/services/GDPRMgr.h"
#include "game/services/InAppReviewMgr.h"
#include "game/services/NotificationMgr.h"
#include "game/services/ServerMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/ui/AudioMgr.h"
#include "game/ui/BackKey.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/RealTimeDelay.h"
#include "game/ui/UIMgr.h"
#include "sdk/PlatformServices.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace game {

GameMgr::GameMgr() = default;
// The root is a scene object; a copy (from its scene template) starts with no managers.
GameMgr::GameMgr(const GameMgr& other) : ComponentT(other) {}
// The comparison keeps the destruction of a copy from clearing the pointer to the root that is in
// use.
GameMgr::~GameMgr() {
    if (instance == this) instance = nullptr;
}

namespace {

// The member is assigned only after the constructor returns, so a manager that looks itself up
// through the root while being built finds null.
template <class T>
std::unique_ptr<T> Create(const char* name, GameMgr* root) {
    auto m = std::make_unique<T>(root);
    engine::log::Info(std::string("GAME: created ") + name);
    return m;
}

}  // namespace

// Falls back to an empty configuration on first use if nothing was offered. The last argument is
// false, the value GameLauncher passes for a headless run.
GameServices& GameMgr::services() {
    if (!services_)
        services_ =
            GameServices::Build(engine::AppConfig{}, {}, world() ? world() : engine::World::Current(), false);
    return *services_;
}

// A constructor can use only the managers created above it; those below are still null.
// Destruction does not mirror this list: members are destroyed in reverse order of their
// declaration in the header.
void GameMgr::CreateManagers() {
    analyticsServices = services().analytics;
    generalVariables = Create<GeneralVariables>("GeneralVariables", this);
    popupMgr = Create<PopupMgr>("PopupMgr", this);
    audioMgr = Create<AudioMgr>("AudioMgr", this);
    prefabMgr = Create<PrefabsMgr>("PrefabsMgr", this);
    sceneMgr = Create<SceneMgr>("SceneMgr", this);
    // Must follow generalVariables, whose pointer the bus copies in its constructor.
    gameEvents = Create<GameEvents>("GameEvents", this);
    adsMgr = Create<AdsMgr>("AdsMgr", this);
    tutorialMgr = Create<TutorialMgr>("TutorialMgr", this);
    gameDataMgr = Create<GameDataMgr>("GameDataMgr", this);
    uiMgr = Create<UIMgr>("UIMgr", this);
    serverMgr = Create<ServerMgr>("ServerMgr", this);
    remoteConfigMgr = Create<RemoteConfigMgr>("RemoteConfigMgr", this);
    spriteMgr = Create<SpriteMgr>("SpriteMgr", this);
    materialMgr = Create<MaterialMgr>("MaterialMgr", this);
    gdprMgr = Create<GDPRMgr>("GDPRMgr", this);
    ultilEffect = Create<UltilEffect>("UltilEffect", this);
    notificationMgr = Create<NotificationMgr>("NotificationMgr", this);
    inAppReviewMgr = Create<InAppReviewMgr>("InAppReviewMgr", this);
    snakeGameMgr = Create<SnakeGameMgr>("SnakeGameMgr", this);
    // Needs popupMgr to exist, because SystemDialogLayer falls back to its canvas when there is no
    // world.
    services().platform->ShowDialogsOn(*gameObject(), SystemDialogLayer());
    gameObject()->AddComponent<BackKey>()->gameMgr = this;
    gameObject()->AddComponent<PopupBannerGuard>()->gameMgr = this;
    // Stored as a function so that the banner height is read at each call instead of being fixed
    // at start-up.
    popupMgr->bottomBannerPixels = [] { return Applovin::GetBannerHeight(); };
}

// Consent and review forms are the platform's own windows on a phone: they sit above everything
// the game and the ad networks draw, and stay across scene changes.
engine::Transform* GameMgr::SystemDialogLayer() {
    engine::World* w = world();
    if (!w) return popupMgr->trCanvasPopupGeneral;
    engine::GameObject* layer = w->CreateGameObject("CanvasSystemDialogs");
    layer->transform().EnsureRect();
    layer->DontDestroyOnLoad();
    layer->AddComponent<engine::Canvas>()->sortingOrder = kSystemDialogSortingOrder;
    return &layer->transform();
}

void GameMgr::Start() {
    // Set before the managers are built, so code they run can already reach the root through
    // instance.
    instance = this;
    gameObject()->DontDestroyOnLoad();
    mainCamera = engine::Camera::main();
    if (engine::World* w = world()) {
        // The stage is recognised by its GameplayMgr component; in a scene without one,
        // gameplayMgr stays null.
        engine::GameObject* stage = engine::FindInWorldMatching(
            *w, [](const engine::GameObject& o) { return o.GetComponent<GameplayMgr>() != nullptr; });
        gameplayMgr = stage ? stage->GetComponent<GameplayMgr>() : nullptr;
    }
    // Number formatting in the game goes through std::from_chars / to_chars, which ignore the locale.
    if (!services_) services_ = offered_.lock();
    try {
        CreateManagers();
    } catch (const engine::ContentError& e) {
        // Managers created before the error stay in place and the later ones stay null, which is
        // why the steps below must not run.
        StopOnContentError(e.what());
        return;
    }
    remoteConfigMgr->LoadDefaultConfig();
    TimeMgr::markTimeEnterGame = engine::Time::time();
    Setresolution();
    StartCoroutine(ieCheckInitAdsRemote());
    // Non-zero means still loading; ieDelayEnterGame later reports 0, which completes start-up.
    _totalLoadAsync = 1;
    StartCoroutine(ieDelayEnterGame());
    CheckDailyRefresh();
    AnalyticsLogMgr::FireBaseLogEvent("Enter Gamne");
}

void GameMgr::StopOnContentError(const std::string& error) {
    startupError_ = error;
    engine::log::Error("GAME: start-up stopped: " + error);
    std::fprintf(stderr, "beatstage: %s\n", error.c_str());
    // The error may come from before popupMgr was built, so the on-screen message is optional,
    // while the log and stderr lines are written regardless.
    if (popupMgr && popupMgr->ObjectLoading) {
        popupMgr->ObjectLoading->SetActive(true);
        if (auto* text = popupMgr->ObjectLoading->GetComponentInChildren<engine::Text>(true))
            text->text = error;
    }
    // Exit status 1 reports the failure to whoever started the process. Services built without the
    // launcher may have no quit callback.
    if (services().quit) services().quit(1);
}

void GameMgr::OnDestroy() {
    // The hold count in GameFreeze is static and outlives this root, so a hold left behind here
    // would keep the game frozen.
    if (isFrozenInBackground_) GameFreeze::Release();
    isFrozenInBackground_ = false;
    if (instance == this) instance = nullptr;
}

void GameMgr::SetReportLoadAsyncDone(int value) {
    _totalLoadAsync = value;
    // Runs on every call with 0, not just on the change to 0, so a second such call would load the
    // home scene again.
    if (_totalLoadAsync == 0) StartupCompletion();
}

// The home screen's images (its own and the themes' pictures) are decoded on a worker while the
// loading screen waits, instead of on the frame that shows the home screen.
void GameMgr::PrefetchHomeImages() {
    engine::Resources& resources = engine::Resources::Instance();
    if (popupMgr)
        if (auto home = popupMgr->uiPrefabs.find(UIName::UIHome); home != popupMgr->uiPrefabs.end())
            resources.PrefetchTemplateImages(home->second.uiResoucePath);
    if (gameDataMgr)
        for (const auto& [mode, data] : gameDataMgr->dictDataMode)
            if (!data.animUIPrefab.empty()) resources.PrefetchTemplateImages(data.animUIPrefab);
}

engine::Routine GameMgr::ieDelayEnterGame() {
    // Requested before the wait, so that decoding can use the delay.
    PrefetchHomeImages();
    co_await engine::WaitForSeconds{GameConfig::DelayEnterGame};
    SetReportLoadAsyncDone(0);
}

void GameMgr::StartupCompletion() {
    SetGameConfig();
    if (PrefsMgr::GetValue<bool>(PrefKeyDeclare::FirstPlay))
        PrefsMgr::SetValue<bool>(PrefKeyDeclare::FirstPlay, false);
    gdprMgr->ShowConsendForm();
    // The loading object is hidden only after the home scene has been requested, and SetGameConfig
    // has stored the screen size by then.
    sceneMgr->LoadSceneHome();
    if (popupMgr->ObjectLoading) popupMgr->ObjectLoading->SetActive(false);
    engine::log::Info("GAME: start-up complete");
}

void GameMgr::SetGameConfig() {
    // Start may have found no camera, so it is looked up again; if there is still none, the stored
    // sizes are left unchanged.
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return;
    // orthographicSize is half the visible height in world units. With size 5 on a 1080 by 1920
    // screen, the height is 10 and the width 10 * 1080 / 1920 = 5.625.
    generalVariables->screenHeight = 2 * mainCamera->orthographicSize;
    generalVariables->screenWidth = generalVariables->screenHeight *
                                    static_cast<float>(engine::Screen::width()) /
                                    static_cast<float>(engine::Screen::height());
}

// The packaged config's display.targetFrameRate is the device's budget; 144 only where none is set.
void GameMgr::Setresolution() {
    if (engine::Application::targetFrameRate() <= 0) engine::Application::SetTargetFrameRate(144);
}

void GameMgr::CheckDailyRefresh() {
    TimeMgr::IsDailyRefresh();
}

engine::Routine GameMgr::ieCheckInitAdsRemote() {
    remoteConfigMgr->FetchDataFirebaseAsync();
    // Checks once per frame for as long as the device is offline, so the ad networks are not
    // initialised until a connection exists. Entering the game does not wait for this, as
    // ieDelayEnterGame runs separately.
    while (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable)
        co_await engine::NextFrame{};
    remoteConfigMgr->FetchDataFirebaseAsync();
    co_await engine::WaitForSeconds{0.3f};
    adsMgr->InitAds(AdsNetwork::Applovin);
    adsMgr->InitAds(AdsNetwork::Admob);
    adsMgr->AutoRefreshNativeAds();
}

void GameMgr::OnApplicationPause(bool paused) {
    // As on a phone, a game in the background is silent and still, and comes back in step. The
    // game wakes before the app-open ad below takes its own hold.
    if (paused != isFrozenInBackground_) {
        // Remembers whether this root has a hold, so repeated notifications with the same value
        // neither stack holds nor release one taken by something else.
        isFrozenInBackground_ = paused;
        if (paused)
            GameFreeze::Hold();
        else
            GameFreeze::Release();
    }
    if (paused) return;
    // An app-open ad is shown only if no cause was recorded for leaving. The reset below makes a
    // recorded cause suppress the ad for one return only.
    if (GeneralVariables::causeLeaveGame == CauseLeaveGame::None && adsMgr)
        adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::OpenAd, AdditionAdsType::General);
    GeneralVariables::causeLeaveGame = CauseLeaveGame::None;
}

// Gives back no handle, so a caller that may need to cancel should use DelayActionUseCoroutine.
void GameMgr::DelayAction(float timedelay, std::function<void()> callback) {
    RealTimeDelay()(timedelay, std::move(callback));
}

namespace {

// Parameters are taken by value because the coroutine frame has to own them: references could
// dangle once the caller returns during the wait. The callback must not be empty, since it is
// called unchecked.
engine::Routine ieDelayAction(float seconds, std::function<void()> callback) {
    co_await engine::WaitForSeconds{seconds};
    callback();
}

engine::Routine ieWaitEndOfFrame(std::function<void()> callback) {
    co_await engine::WaitForEndOfFrame{};
    if (callback) callback();
}

// Waits before each step and passes the time left, which can end below zero. Interval 1 with
// deltatime 0.4 gives about 0.6, 0.2 and -0.2, then done, after roughly 1.2 seconds. deltatime
// must be positive for the loop to end.
engine::Routine ieCountDown(float interval, float deltatime, std::function<void(float)> step,
                            std::function<void()> done) {
    float remaining = interval;
    while (remaining > 0) {
        remaining -= deltatime;
        co_await engine::WaitForSeconds{deltatime};
        if (step) step(remaining);
    }
    if (done) done();
}

}  // namespace

// The returned handle can be passed to GameStopCoroutine to cancel the callback before it runs.
engine::RoutineHandle GameMgr::DelayActionUseCoroutine(float timedelay, std::function<void()> callback) {
    return StartCoroutine(ieDelayAction(timedelay, std::move(callback)));
}

void GameMgr::WaitEndOfFrame(std::function<void()> callback) {
    StartCoroutine(ieWaitEndOfFrame(std::move(callback)));
}

// Either callback may be empty. Stopping the returned handle early also means callbackDone is not
// called.
engine::RoutineHandle GameMgr::StartCountDownt(float interval, float deltatime,
                                               std::function<void(float)> callbackStep,
                                               std::function<void()> callbackDone) {
    return StartCoroutine(ieCountDown(interval, deltatime, std::move(callbackStep), std::move(callbackDone)));
}

void GameMgr::GameStopCoroutine(const engine::RoutineHandle& handle) {
    StopCoroutine(handle);
}

}  // namespace game
