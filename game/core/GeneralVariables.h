// GeneralVariables: what the parts of the game share at run time. The player's selections and the
// state of the shared loop clock are static, so they outlive the stage and the screens (and carry
// from one game to the next within a run); the one instance, owned by the root as
// `generalVariables`, holds a few per-run values. Nothing here is persisted. Main thread only.
#pragma once

#include <cstdint>

#include "game/core/BackgroundType.h"
#include "game/core/BeatMode.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameMode.h"

namespace game {

class GameMgr;
class SlotBeatController;

class GeneralVariables {
  public:
    explicit GeneralVariables(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    bool isPauseGame = false;
    float screenWidth = 0;   // visible world width, world units
    float screenHeight = 0;  // visible world height: 2 x the camera's orthographic size
    bool isLockGameplay = false;

    static inline BeatMode beatModeSelected = BeatMode::Gym;
    static inline CauseLeaveGame causeLeaveGame = CauseLeaveGame::None;
    static inline bool isDraggingBeat = false;
    static inline float timeBeatPlaying = 0;  // game seconds since the longest cycle last began
    static inline SlotBeatController* slotSelected = nullptr;
    static inline int32_t currentIndexClipBeat = 0;  // global loop-step counter
    static inline bool isAutoPlayRandom = false;
    static inline GameMode gameMode = GameMode::Basic;
    static inline int32_t levelAuditionSelected = 0;
    static inline BackgroundType backgroundSelected = BackgroundType::NightCity;
    static inline int32_t levelSnakeSelected = 0;
};

}  // namespace game
