#include "game/ads/PopupAdsMedium.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/tween/DelayedCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsMgr.h"
#include "game/core/GameMgr.h"
#include "game/data/GameConfig.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {
namespace {

template <class T>
T* FindComponent(engine::Transform& root, std::string_view name) {
    engine::Transform* found = VondelFramework::TransformExtension::FindTransformRecursive(&root, name);
    return found ? found->gameObject().GetComponent<T>() : nullptr;
}

AdsMgr* Ads() {
    return GameMgr::instance ? GameMgr::instance->adsMgr.get() : nullptr;
}

// The rectangle is 320 x 250 density-independent units; the panel adds a 98-unit band for the
// count-down and the close button.
constexpr float kBannerWidthDp = 320, kBannerHeightDp = 250, kBandHeight = 98;
constexpr float kBandTop = 49, kBandBottom = 31;

}  // namespace

void PopupAdsMedium::GetAllComponents() {
    BaseUI::GetAllComponents();
    imgPanel = FindComponent<engine::Image>(transform(), "panel");
    txt_coolDown = FindComponent<engine::Text>(transform(), "txt_cooldown");
    bt_close = FindComponent<engine::Button>(transform(), "bt_close");
}

void PopupAdsMedium::SetUIEvents() {
    if (bt_close)
        bt_close->AddListener([this] {
            Close();
            if (AdsMgr* ads = Ads()) ads->HideMREc(AdsNetwork::Applovin, AdditionAdsType::General);
        });
}

void PopupAdsMedium::OnShown() {
    BaseUI::OnShown();
    if (AdsMgr* ads = Ads())
        ads->ShowAds(AdsNetwork::Applovin, AdsType::MRecBanner, AdditionAdsType::General);
    AlignPanelSizeWithBanner();
}

void PopupAdsMedium::OnHidden() {
    BaseUI::OnHidden();
    tweenCoolDown_.Kill();
    // However the popup goes (its button, going home), the rectangle goes with it: left alone it
    // would stay on screen with no close button and take the taps meant for the game.
    if (AdsMgr* ads = Ads()) ads->HideMREc(AdsNetwork::Applovin, AdditionAdsType::General);
}

void PopupAdsMedium::AlignPanelSizeWithBanner() {
    AdsMgr* ads = Ads();
    engine::WeakRef<engine::GameObject> self = gameObject();
    if (!ads || !ads->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::MRecBanner, AdditionAdsType::General)) {
        // A rectangle that loads later must not stay on screen without its popup and close button.
        if (ads) ads->HideMREc(AdsNetwork::Applovin, AdditionAdsType::General);
        // Not from inside the show: the pool is still handing this instance out.
        GameMgr::instance->WaitEndOfFrame([self, this] {
            if (self && self->activeSelf()) Close();
        });
        return;
    }
    // The popup's own rect has its layer's size only once the frame has laid it out.
    GameMgr::instance->WaitEndOfFrame([self, this] {
        if (self && self->activeInHierarchy()) FitPanelToBanner();
    });
    StartCloseCountDown();
}

PopupAdsMedium::PanelFit PopupAdsMedium::FitPanel(engine::Vec2 popupSize, engine::Vec2 screen,
                                                  float safeHeight, float dpi) {
    const float a = popupSize.y, b = popupSize.x, H = screen.y, W = screen.x, S = safeHeight;
    const float density = dpi / 160.0f;
    PanelFit fit;
    fit.anchoredPosition = {0, a * (-0.5f * (H - S)) / H + kBandTop - kBandBottom};
    fit.size = {b * (density * kBannerWidthDp / W), a * (density * kBannerHeightDp / H) + kBandHeight};
    return fit;
}

void PopupAdsMedium::FitPanelToBanner() {
    if (!imgPanel || !transform().rect()) return;
    engine::RectTransform* panel = imgPanel->transform().rect();
    if (!panel) return;
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height())};
    const PanelFit fit =
        FitPanel(transform().rect()->size(), screen, engine::Screen::safeArea().h, engine::Screen::dpi());
    panel->anchoredPosition = fit.anchoredPosition;
    panel->SetSize(fit.size);
}

void PopupAdsMedium::StartCloseCountDown() {
    tweenCoolDown_.Kill();
    if (txt_coolDown) txt_coolDown->gameObject()->SetActive(true);
    if (bt_close) bt_close->gameObject()->SetActive(false);
    timeCoolDown_ = GameConfig::TimeCoolDownAdsBreak;
    ShowCount();
    tweenCoolDown_ = engine::DelayedCall(1.0,
                                         [this] {
                                             --timeCoolDown_;
                                             ShowCount();
                                         })
                         .SetLoops(GameConfig::TimeCoolDownAdsBreak)
                         .SetTarget(this)
                         .OnComplete([this] {
                             if (txt_coolDown) txt_coolDown->gameObject()->SetActive(false);
                             if (bt_close) bt_close->gameObject()->SetActive(true);
                         });
}

void PopupAdsMedium::ShowCount() {
    if (txt_coolDown) txt_coolDown->text = std::to_string(timeCoolDown_);
}

void PopupAdsMedium::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
