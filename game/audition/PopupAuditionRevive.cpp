#include "game/audition/PopupAuditionRevive.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audition/AuditionServices.h"
#include "game/audition/UIGameplayAudition.h"
#include "game/core/GameMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/gameplay/GameplayServices.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

namespace {

// Frame steps summed over five seconds land a hair short of a whole second.
constexpr double kTolerance = 1e-6;

}  // namespace

void PopupAuditionRevive::GetAllComponents() {
    AuditionPopup::GetAllComponents();
    txt_cooldown = &RequiredChildComponent<engine::Text>(transform(), "txt_cooldown", kTemplatePath, "Text");
    imgCircleFill = &RequiredChildComponent<engine::Image>(transform(), "circleFill", kTemplatePath, "Image");
    // A template cannot name an Image's type (its "type" key names the component): the sweep is a fill.
    imgCircleFill->type = engine::Image::Type::Filled;
}

void PopupAuditionRevive::SetUIEvents() {
    BindButton("bt_revive", kTemplatePath, [this] { OnClickRevive(); });
}

void PopupAuditionRevive::OnShown() {
    AuditionPopup::OnShown();
    counted_ = 0;
    count_ = kCountFrom;
    counting_ = true;
    ShowCount();
    AuditionServices::FreezeGame(true);
}

void PopupAuditionRevive::OnHidden() {
    AuditionPopup::OnHidden();
    counting_ = false;
    AuditionServices::FreezeGame(false);
}

void PopupAuditionRevive::Update() {
    if (!counting_ || engine::Time::timeScaleHeld()) return;
    counted_ += engine::Time::unscaledDeltaTime();
    const int whole = static_cast<int>(std::floor(counted_ + kTolerance));
    count_ = std::max(0, kCountFrom - whole);
    ShowCount();
    if (count_ == 0) OnCountDownEnd();
}

void PopupAuditionRevive::ShowCount() {
    txt_cooldown->text = std::to_string(count_);
    // One sweep a second, from full to empty.
    const double into = counted_ - std::floor(counted_ + kTolerance);
    imgCircleFill->fillAmount = count_ == 0 ? 0.0f : static_cast<float>(1.0 - std::clamp(into, 0.0, 1.0));
}

void PopupAuditionRevive::OnCountDownEnd() {
    counting_ = false;
    Close();
    if (GameMgr* root = GameMgr::instance; root && root->popupMgr)
        root->popupMgr->ShowPopup(UIName::PopupAuditionFailed, CanvasType::CanvasPopupGameplay);
    AuditionServices::LogLevelEvent("FailedLevel");
}

void PopupAuditionRevive::OnClickRevive() {
    // The popup is pooled, never destroyed: a late reward finds it and checks it still counts.
    GameplayServices::ShowRewardVideo([this] { OnRewarded(); });
}

void PopupAuditionRevive::OnRewarded() {
    if (!counting_) return;
    AnalyticsLogMgr::FireBaseLogEvent("ClickReviveAudition", {{"Level", AuditionServices::LevelNumber()}});
    if (UIGameplayAudition* screen = AuditionServices::Screen()) screen->Revive();
    Close();
}

}  // namespace game
