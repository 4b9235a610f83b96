// SceneMgr: the two screen switches inside the main scene - to the home screen and into a game -
// and the way back home from a game, which offers the store rating once per installation and an
// ad on every later return. Built by the root; main thread only. The 1-second waits are game-time
// delayed calls.
#pragma once

#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"

namespace game {

class GameMgr;

class SceneMgr {
  public:
    static constexpr float kDelayAdAfterSwitch = 1.0f;

    explicit SceneMgr(GameMgr* gameMgr);

    GameMgr* gameMgr;
    // Back-key watchers, frame routines on the root: on the home screen the back key closes the
    // game; in a game it goes home unless a popup has paused the game (the popup owns the key).
    // Each switch stops the running one and starts its own.
    engine::RoutineHandle corouCheckInputHome;
    engine::RoutineHandle corouCheckInputGameplay;
    // The medium-rectangle popup due a second after entering a game or reaching home; the one of
    // the screen the player has left is cancelled, so two never open.
    engine::Tween tweenMediumRectangle;

    void LoadSceneHome();
    void LoadGameplay();
    void BackToHome();

  private:
    void StopInputWatchers();
    void OfferAdOnTheWayHome();
    void AskRatingOnce();
};

}  // namespace game
