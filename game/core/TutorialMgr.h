// Kept by the root for the tutorials; the tutorial popups hold their own logic, so this holds only its
// root reference.
#pragma once

namespace game {

class GameMgr;

class TutorialMgr {
  public:
    explicit TutorialMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace game
