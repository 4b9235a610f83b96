/*
 * Runs the count-down as a looping one-second tween that starts when the popup is shown. Each loop
 * lowers the counter and rewrites the label; completing the last loop asks for the interstitial
 * and returns the popup to its pool. Hiding the popup kills the tween, so that request is made
 * only by a count that ran to its end.
 */
#include "game/ads/PopupAdsBreak.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/DelayedCall.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"
#include "game/data/GameConfig.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

void PopupAdsBreak::GetAllComponents() {
    BaseUI::GetAllComponents();
    engine::Transform* label =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "txt_cooldown");
    txt_cooldown = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

void PopupAdsBreak::OnShown() {
    BaseUI::OnShown();
    // A count left from an earlier showing would lower the same counter alongside the new one.
    tweenCoolDown.Kill();
    timeCoolDown = GameConfig::TimeCoolDownAdsBreak;
    // The first loop fires only after a second, so the starting number is written here.
    ShowCount();
    tweenCoolDown = engine::DelayedCall(1.0,
                                        [this] {
                                            --timeCoolDown;
                                            ShowCount();
                                        })
                        .SetLoops(GameConfig::TimeCoolDownAdsBreak)
                        .SetTarget(this)
                        .OnComplete([this] { OnCountDownDone(); });
}

// A break closed early (another screen hid it) must not fire its interstitial later.
void PopupAdsBreak::OnHidden() {
    BaseUI::OnHidden();
    tweenCoolDown.Kill();
}

void PopupAdsBreak::ShowCount() {
    if (txt_cooldown) txt_cooldown->text = std::to_string(timeCoolDown);
}

void PopupAdsBreak::OnCountDownDone() {
    GameMgr* root = GameMgr::instance;
    // With no popup manager the rectangle popup counts as closed, and the interstitial is still
    // requested.
    const bool mediumOpen =
        root && root->popupMgr && root->popupMgr->CheckPopupActive(UIName::PopupAdsMedium);
    if (root && root->adsMgr && !mediumOpen)
        root->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::Interstitial, AdditionAdsType::General);
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
