// BackKey: the back key (Escape, the phone's back) as players expect it. It closes the topmost
// popup that has a close button, as that button would; does nothing while a full-screen ad, a
// forced popup (one without a close button, the consent and review forms) or a screen transition
// shows; on a game screen with no popup it goes home; on the home screen with no popup it shows
// "Press back again to exit" and quits on a second back within kExitSeconds. It never quits while a
// popup is open. A component on the root's object; main thread only.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class GameMgr;

class BackKey : public engine::ComponentT<BackKey> {
  public:
    static constexpr const char* kExitToast = "Press back again to exit";
    static constexpr double kExitSeconds = 2.0;

    GameMgr* gameMgr = nullptr;

    void Update() override;
    // One press of the back key.
    void OnBack();

  private:
    bool IsForcedOrBusy() const;
    static engine::GameObject* CloseButtonOf(engine::GameObject& popup);

    double exitArmedAt_ = -1;
};

}  // namespace game
