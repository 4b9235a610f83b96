// UIMgr: where other parts reach the single live instance of four panels. Each of those panels
// stores itself here in its OnCreated; as panels are pooled and never destroyed, the reference
// stays valid for the run whether the panel is shown or hidden. Null until the panel first shows.
#pragma once

namespace game {

class GameMgr;
class UIGameplay;
class UIHome;
class UIGameplayAudition;
class PopupAuditionEndlessFailed;

class UIMgr {
  public:
    explicit UIMgr(GameMgr* gameMgr) : gameMgr(gameMgr) {}

    GameMgr* gameMgr;
    UIGameplay* uiGameplay = nullptr;
    UIHome* uiHome = nullptr;
    UIGameplayAudition* uiGameplayAudition = nullptr;
    PopupAuditionEndlessFailed* popupAuditionEndlessFailed = nullptr;
};

}  // namespace game
