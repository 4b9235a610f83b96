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
}

namespace game {

class GeneralVariables;
class AdsMgr;
class AudioMgr;
class PopupMgr;
class SceneMgr;
class GameEvents;
class TutorialMgr;
class GameDataMgr;
class UIMgr;
class PrefabsMgr;
class NotificationMgr;
class ServerMgr;
class RemoteConfigMgr;
class SpriteMgr;
class MaterialMgr;
class GDPRMgr;
class UltilEffect;
class InAppReviewMgr;
class SnakeGameMgr;
class GameplayMgr;

class GameMgr : public engine::ComponentT<GameMgr> {
public:
    GameMgr();
    GameMgr(const GameMgr& other);
    ~GameMgr() override;

    static inline GameMgr* instance = nullptr;

    // Managers, in declaration order; null until the start-up sequence builds them (and for managers
    // this build does not have yet).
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
    // Scene references, found by name in the scene.
    engine::Camera* mainCamera = nullptr;
    GameplayMgr* gameplayMgr = nullptr;

    int ReportLoadAsyncDone() const { return _totalLoadAsync; }
    void SetReportLoadAsyncDone(int value);

    // Timing services.
    void DelayAction(float timedelay, std::function<void()> callback);
    engine::RoutineHandle DelayActionUseCoroutine(float timedelay, std::function<void()> callback);
    void WaitEndOfFrame(std::function<void()> callback);
    engine::RoutineHandle StartCountDownt(float interval, float deltatime, std::function<void(float)> callbackStep,
                                          std::function<void()> callbackDone);
    void GameStopCoroutine(const engine::RoutineHandle& handle);

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    int _totalLoadAsync = 0;
};

}  // namespace game
