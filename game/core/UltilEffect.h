// The holder of text count-up effects, created by the root for the screens that want one.
#pragma once

namespace game {

class GameMgr;

class UltilEffect {
  public:
    explicit UltilEffect(GameMgr* gameMgr) : gameMgr(gameMgr) {}
    GameMgr* gameMgr;
};

}  // namespace game
