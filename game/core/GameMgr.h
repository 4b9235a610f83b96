// The application root: one component on a surviving object of the main scene. On its first frame it
// builds every manager of the game, in a fixed order, and owns them for the whole run; everything else
// reaches them through GameMgr::instance. It is also the game's timing service.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace sdk {
class AnalyticsServices;
}

namespace game {

class GeneralVariables;
class AudioMgr;
class PopupMgr;
class GameEvents;
class TutorialMgr;
class GameDataMgr;
class UIMgr;
class PrefabsMgr;
class RemoteConfigMgr;
class SpriteMgr;
class MaterialMgr;
class UltilEffect;
class ServerMgr;
class GDPRMgr;
class NotificationMgr;
class InAppReviewMgr;
class GameplayMgr;
class SceneMgr;
class AdsMgr;
class SnakeGameMgr;
struct GameServices;

class GameMgr : public engine::ComponentT<GameMgr> {
  public:
    GameMgr();
    GameMgr(const GameMgr& other);
    ~GameMgr() override;

    static inline GameMgr* instance = nullptr;

    // Managers, in declaration order; null until the start-up sequence builds them. The ads, scene
    // flow and snake managers join this list, in their places, as they are built.
    std::unique_ptr<GeneralVariables> generalVariables;
    std::unique_ptr<AdsMgr> adsMgr;
    std::unique_ptr<AudioMgr> audioMgr;
    std::unique_ptr<PopupMgr> popupMgr;
    std::unique_ptr<SceneMgr> sceneMgr;
    std::unique_ptr<GameEvents> gameEvents;
    std::unique_ptr<TutorialMgr> tutorialMgr;
    std::unique_ptr<GameDataMgr> gameDataMgr;
    std::unique_ptr<UIMgr> uiMgr;
    std::unique_ptr<PrefabsMgr> prefabMgr;
    std::unique_ptr<NotificationMgr> notificationMgr;
    std::unique_ptr<ServerMgr> serverMgr;
    std::unique_ptr<RemoteConfigMgr> remoteConfigMgr;
    std::unique_ptr<SpriteMgr> spriteMgr;
    std::unique_ptr<MaterialMgr> materialMgr;
    std::unique_ptr<GDPRMgr> gdprMgr;
    std::unique_ptr<UltilEffect> ultilEffect;
    std::unique_ptr<InAppReviewMgr> inAppReviewMgr;
    std::unique_ptr<SnakeGameMgr> snakeGameMgr;
    // This run's analytics and attribution services, which AnalyticsLogMgr sends through; made
    // first, so that everything from the first frame on is reported.
    std::shared_ptr<sdk::AnalyticsServices> analyticsServices;
    // Scene references, found by name in the scene.
    engine::Camera* mainCamera = nullptr;
    GameplayMgr* gameplayMgr = nullptr;

    // The run's services: the launcher offers them before the first scene loads and the root takes
    // them when it starts, whichever scene brings it. A root started with none on offer (a bare
    // World) makes its own from an empty configuration.
    static void OfferServices(std::weak_ptr<GameServices> services) { offered_ = std::move(services); }
    GameServices& services();

    int ReportLoadAsyncDone() const { return _totalLoadAsync; }
    void SetReportLoadAsyncDone(int value);

    // Timing services.
    void DelayAction(float timedelay, std::function<void()> callback);
    engine::RoutineHandle DelayActionUseCoroutine(float timedelay, std::function<void()> callback);
    void WaitEndOfFrame(std::function<void()> callback);
    engine::RoutineHandle StartCountDownt(float interval, float deltatime,
                                          std::function<void(float)> callbackStep,
                                          std::function<void()> callbackDone);
    void GameStopCoroutine(const engine::RoutineHandle& handle);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    // Set when a content table is faulty: start-up stops and the reason is shown and printed.
    const std::string& startupError() const { return startupError_; }

    // Above the ad networks' canvas.
    static constexpr int kSystemDialogSortingOrder = 2000;

  private:
    void CreateManagers();
    engine::Transform* SystemDialogLayer();
    void StopOnContentError(const std::string& error);
    void StartupCompletion();
    void SetGameConfig();
    void Setresolution();
    void CheckDailyRefresh();
    engine::Routine ieCheckInitAdsRemote();
    engine::Routine ieDelayEnterGame();
    void PrefetchHomeImages();

    static inline std::weak_ptr<GameServices> offered_;
    std::shared_ptr<GameServices> services_;
    int _totalLoadAsync = 0;
    std::string startupError_;
    // The game stands still while the application is in the background (GameFreeze).
    bool isFrozenInBackground_ = false;
};

}  // namespace game
