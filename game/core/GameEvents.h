// GameEvents: the game's synchronous event bus, one multicast Action per game event. Screens and
// popups raise them; the stage conductor and the screens listen. Built by the root, it installs the
// default handlers of onPauseGame, onResumeGame and onRestart first, so they run before every later
// listener of the same action. Listeners that can be destroyed remove themselves. Main thread only.
#pragma once

#include "game/core/Action.h"

namespace game {

class GameMgr;
class GeneralVariables;
class SlotBeatController;

class GameEvents {
  public:
    // The paused flag the default handlers keep is the root's generalVariables (built before the bus).
    explicit GameEvents(GameMgr* gameMgr);
    // The same with the shared state given directly; `state` may be null (then only the time scale).
    GameEvents(GameMgr* gameMgr, GeneralVariables* state);
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    GameMgr* gameMgr;
    Action<> onRestart;
    Action<> onPauseGame;
    Action<> onResumeGame;
    Action<> onEnterGame;
    Action<> onLeaveGame;
    Action<SlotBeatController*> onAddNewBeat;
    Action<SlotBeatController*> onPauseBeat;
    Action<SlotBeatController*> onResumeBeat;
    Action<SlotBeatController*> onPauseOtherBeats;
    Action<SlotBeatController*> onResumeOtherBeats;
    Action<SlotBeatController*> onRemoveBeat;

  private:
    void OnPauseGameDefault();
    void OnResumeGameDefault();
    void OnRestartDefault();
    void SetPaused(bool paused);

    GeneralVariables* state_;
};

}  // namespace game
