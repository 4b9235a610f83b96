// GameplayMgr: the stage, one component of the main scene (GameMgr::gameplayMgr). For every game it
// builds the singer slots - the Basic stage from the anchor rows under "containSlots", or the
// audition stage of one slot per level step - shows the chosen background and conducts the music on
// its LoopClock: one repeating game-time timer per distinct cycle length among the filled slots
// replays those slots at each boundary, and the longest one also resets the shared phase
// GeneralVariables::timeBeatPlaying, so every beat stays in step. The clock's state keeps its
// stage names here (dictTweenBeatLoop, markTimeStartPlayBeat, longestCycleBeat) as read-outs. It
// also runs random auto-play, forwards pause and solo from the slot menu, clears the stage on
// restart and on leaving, and in Basic games runs two repeating timers that offer ad popups.
//
// Scene children it needs (a missing one is a ContentError naming it): "containSlots",
// "containBeatsBasic", "containBeatsAudition", "ContainPointAlignYSlot" and "containBg" with one
// child per BackgroundType name. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "game/core/Action.h"
#include "game/core/BackgroundType.h"
#include "game/stage/LoopClock.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class SlotBeatController;

class GameplayMgr : public engine::ComponentT<GameplayMgr> {
  public:
    static constexpr const char* kSlotBeatPrefabPath = "Gameplay/SlotBeatPrefab";
    static constexpr const char* kBackgroundArtFolder = "Gameplay/Backgrounds/";
    // lastTimePlayRandom at a start or restart: the next random fill is never held back.
    static constexpr float kNeverPlayedRandom = -2147483648.0f;

    GameplayMgr() = default;
    // A copy (from the scene template) finds its own scene parts when it wakes.
    GameplayMgr(const GameplayMgr& other);

    engine::Transform* trContainSlots = nullptr;
    engine::Transform* trContainBeatsBasicMode = nullptr;
    const engine::GameObject* slotBeatPrefab = nullptr;
    std::vector<SlotBeatController*> slotsFilled;
    std::map<BackgroundType, engine::GameObject*> dictBg;
    engine::Transform* trContainBg = nullptr;
    std::vector<std::string> idBeatAvailables;
    float lastTimePlayRandom = 0;
    engine::Tween tweenShowCollapBanner;
    engine::Tween tweenShowAdsBreak;
    float widthView = 0;
    float minDistance2Slot = 1.5f;
    engine::Transform* trContainBeatAudition = nullptr;
    engine::Transform* trContainPointAlignYSlot = nullptr;
    engine::Tween tweenLoopStep;
    // Called at every boundary of the longest cycle and when the clock starts, from inside the
    // firing, so audio placed from it lands on the boundary's sample (the song recorder).
    std::function<void()> onLongestCycleBoundary;

    void StartGame();
    void QuitGame();
    void SelectBackground(BackgroundType type);
    void InitSlotsAudition(int maxSlot);
    void ApplyBeatAuditionToSlot(int index, const std::string& idBeat);
    void TurnOnPlayRandomBeat();
    void PlayRandomBeats();
    int CountSlotFilled() const { return static_cast<int>(slotsFilled.size()); }
    void ResetFrequencyShowCollap();
    void ResetFrequencyShowAdsBreak();
    void PauseAllSlot();
    void ResumeAllSlot();
    void AlignSlotBeats();

    // The Basic slots in row-major order (children of "containBeatsBasic"), and the audition ones.
    std::vector<SlotBeatController*> BasicSlots() const;
    std::vector<SlotBeatController*> AuditionSlots() const;
    // The loop clock's state: one repeating timer per cycle length, the game time at which the
    // longest cycle last began, and the longest cycle length that has a timer.
    const std::map<int32_t, engine::Tween>& dictTweenBeatLoop() const { return loopClock_.timers(); }
    float markTimeStartPlayBeat() const { return static_cast<float>(loopClock_.cycleStart()); }
    int32_t longestCycleBeat() const { return loopClock_.longestCycle(); }
    // Whether the loop clock runs (at least one cycle timer).
    bool IsLoopRunning() const { return loopClock_.IsRunning(); }
    // timeBeatPlaying = now - markTimeStartPlayBeat while the clock runs, "now" being the ideal
    // moment of the firing being run (if any). Done in the stage's Update and at every tween step, so a
    // beat applied from an input handler reads this frame's phase, not the last one's.
    void RefreshTimeBeatPlaying();
    // Where the shared loop (the longest cycle) is, 0..1; 0 while the clock is idle. Read from the
    // sound of a singer of the longest cycle when one plays (the audio clock, not the frames).
    float LoopProgress() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void FindSceneParts();
    void PutStageArt(engine::GameObject& background, bool shown);
    // False (logged) when waking found the scene incomplete: the games then leave the stage alone.
    bool IsSceneReady() const;
    void LoadBasicMode();
    void LoadAuditionMode();
    void InitBeat();
    void OnAddNewBeatHandle(SlotBeatController* slot);
    void OnRemoveBeatHandle(SlotBeatController* slot);
    void OnPauseBeatHandle(SlotBeatController* slot);
    void OnResumeBeatHandle(SlotBeatController* slot);
    void OnPauseOtherBeatsHandle(SlotBeatController* slot);
    void OnResumeOtherBeatsHandle(SlotBeatController* slot);
    void OnRestartHandle();
    void LoopBeatHandle(int32_t c);
    void StartStepTimer();
    void StopStepTimer();
    void ResetTweenLoop();
    void StopAdTimers();
    void AddDelegateEvent();
    void RemoveDelegateEvent();

    // The loop step length of the theme being played; 0 (reported) when the content has none.
    float TimeLoop() const;
    void CreateCycleTimer(int32_t c);

    std::vector<std::function<void()>> removeListeners_;
    engine::Tween tweenAddListeners_;
    LoopClock loopClock_{this, [this](int32_t c) { LoopBeatHandle(c); }};
    // Counts random fills, so a boundary can tell that the fill it ran has rebuilt the clock.
    int randomFills_ = 0;
};

}  // namespace game
