/*
 * Turns one press of Back into at most one step. It tries, in order, the top popup's close button,
 * the way from gameplay to home, and a confirmed exit from home; each level returns before the
 * next, so a popup shields the screen beneath it. A press that reaches a popup or gameplay also
 * disarms a pending exit, so the two exit presses must both land on home.
 */
#include "game/ui/BackKey.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameFreeze.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/scenes/SceneMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/TransformExtension.h"
#include "sdk/PlatformServices.h"

namespace game {

namespace {

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void BackKey::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Back)) OnBack();
}

engine::GameObject* BackKey::CloseButtonOf(engine::GameObject& popup) {
    engine::Transform* found =
        VondelFramework::TransformExtension::FindTransformRecursive(&popup.transform(), "bt_close");
    // A close button that is hidden or not interactable counts as none, so Back can't do what a
    // tap couldn't.
    if (!found || !found->gameObject().activeInHierarchy()) return nullptr;
    auto* button = found->gameObject().GetComponent<engine::Button>();
    return button && button->interactable ? &found->gameObject() : nullptr;
}

bool BackKey::IsForcedOrBusy() const {
    const PopupMgr& popups = *gameMgr->popupMgr;
    if (Shown(popups.ObjectLoading) || Shown(popups.loadingOverlay)) return true;
    if (GameFreeze::held() || (gameMgr->adsMgr && gameMgr->adsMgr->IsFullScreenAdShowing())) return true;
    return gameMgr->services().platform->dialogShown();
}

void BackKey::OnBack() {
    // Checked before anything else, so a press during loading, a freeze, an ad or a platform
    // dialog is dropped and leaves the exit timer as it was.
    if (!gameMgr || !gameMgr->popupMgr || IsForcedOrBusy()) return;
    PopupMgr& popups = *gameMgr->popupMgr;
    if (engine::GameObject* top = popups.TopPopup()) {
        exitArmedAt_ = -1;
        // A popup without a close button waits for its own answer.
        if (engine::GameObject* close = CloseButtonOf(*top)) close->GetComponent<engine::Button>()->Click();
        return;
    }
    if (popups.trCanvasGameplay && popups.trCanvasGameplay->gameObject().activeSelf()) {
        exitArmedAt_ = -1;
        // A game held still by something that is not a popup (a time scale of 0
        // with no panel, a pause of the platform) stays where it is.
        if (gameMgr->sceneMgr && engine::Time::timeScale() > 0) gameMgr->sceneMgr->BackToHome();
        return;
    }
    if (!popups.trCanvasHome || !popups.trCanvasHome->gameObject().activeSelf()) return;
    // Real time is used so that the time scale can't stretch or stop the confirmation window.
    const double now = engine::Time::realtimeAsDouble();
    // A negative value means not armed. A second press exactly kExitSeconds after the first still
    // quits; a later one arms the exit again and repeats the toast.
    if (exitArmedAt_ >= 0 && now - exitArmedAt_ <= kExitSeconds) {
        if (gameMgr->services().quit) gameMgr->services().quit(0);
        return;
    }
    exitArmedAt_ = now;
    popups.ShowPopupText(kExitToast, CanvasType::CanvasPopupGeneral);
}

}  // namespace game
