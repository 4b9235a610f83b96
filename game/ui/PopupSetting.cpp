/*
 * Runs the settings panel, which freezes the game while shown and ties its buttons and sliders to
 * the stored preferences. GetAllComponents fills the pointers that SetUIEvents and OnShown use, so
 * it has to run first; a part the template lacks stays null and its step is skipped. PrefsMgr
 * holds the real state, and the widgets are refreshed from it at each show and after each switch.
 * Closing returns the panel to the pool, and OnHidden then lifts the pause.
 */
#include "game/ui/PopupSetting.h"

#include <algorithm>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/GameMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/VolumeSlider.h"

namespace game {

namespace {

using VondelFramework::TransformExtension;

// A missing button is logged and returned as null, so the rest of the panel keeps working.
engine::Button* FindButton(engine::Transform& root, const char* name) {
    engine::Transform* found = TransformExtension::FindTransformRecursive(&root, name);
    engine::Button* button = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) engine::log::Info(std::string("GAME: PopupSetting has no button \"") + name + "\"");
    return button;
}

void ShowOff(engine::Button* button, bool isOff) {
    if (!button) return;
    if (engine::Transform* off = TransformExtension::FindTransformRecursive(&button->transform(), "off"))
        off->gameObject().SetActive(isOff);
}

// The bar "bar" of a slider row becomes a slider that writes its level through `write`.
VolumeSlider* MakeSlider(engine::Transform& root, const char* row, std::function<void(float)> write) {
    // The row is found first and "bar" only inside it, because both slider rows use that child
    // name.
    engine::Transform* found = TransformExtension::FindTransformRecursive(&root, row);
    engine::Transform* bar = found ? TransformExtension::FindTransformRecursive(found, "bar") : nullptr;
    if (!bar) return nullptr;
    // Adds a new component on each call, so it should run once per row and instance.
    auto* slider = bar->gameObject().AddComponent<VolumeSlider>();
    slider->onChanged = std::move(write);
    return slider;
}

GameplayMgr* Stage() {
    return GameMgr::instance ? GameMgr::instance->gameplayMgr : nullptr;
}

}  // namespace

void PopupSetting::GetAllComponents() {
    BaseUI::GetAllComponents();
    bt_sound = FindButton(transform(), "bt_sound");
    bt_music = FindButton(transform(), "bt_music");
    engine::Transform* home = TransformExtension::FindTransformRecursive(&transform(), "bt_home");
    goHome_ = home ? &home->gameObject() : nullptr;
    trSheet_ = TransformExtension::FindTransformRecursive(&transform(), "content");
    // The callbacks capture nothing, so they do not depend on the popup's lifetime.
    sliderMusic_ = MakeSlider(transform(), "slider_music", [](float v) { PrefsMgr::SetMusicVolume(v); });
    sliderSound_ = MakeSlider(transform(), "slider_sound", [](float v) { PrefsMgr::SetSoundVolume(v); });
}

void PopupSetting::SetUIEvents() {
    if (bt_music) bt_music->AddListener([this] { OnClickMusic(); });
    if (bt_sound) bt_sound->AddListener([this] { OnClickSound(); });
    if (engine::Button* close = FindButton(transform(), "bt_close")) close->AddListener([this] { Close(); });
    if (engine::Button* home = FindButton(transform(), "bt_home"))
        home->AddListener([this] { OnClickHome(); });
}

void PopupSetting::OnShown() {
    BaseUI::OnShown();
    engine::Time::SetTimeScale(0);
    RefreshSwitches();
    // Has to precede FitSheetToButtons, which counts only active buttons.
    if (goHome_) goHome_->SetActive(!IsOverHomeScreen());
    FitSheetToButtons();
    if (GameplayMgr* stage = Stage()) stage->PauseAllSlot();
}

void PopupSetting::OnHidden() {
    BaseUI::OnHidden();
    engine::Time::SetTimeScale(1);
    if (GameplayMgr* stage = Stage()) stage->ResumeAllSlot();
}

void PopupSetting::FitSheetToButtons() {
    if (!trSheet_ || !trSheet_->rect()) return;
    engine::Transform& sheet = *trSheet_;
    float lowest = 0;
    for (int i = 0; i < sheet.childCount(); ++i) {
        engine::Transform* child = sheet.GetChild(i);
        const engine::RectTransform* rect = child->rect();
        // A child anchored to the top edge keeps its distance from that edge when the sheet's
        // height changes, so its measured bottom stays valid after the resize.
        const bool hangsFromTop = rect && rect->anchorMin.y == 1 && rect->anchorMax.y == 1;
        if (!hangsFromTop || !child->gameObject().activeSelf() ||
            !child->gameObject().GetComponent<engine::Button>())
            continue;
        // Distance from the sheet's top to the button's bottom edge. With pivot 0.5, height 100
        // and anchored y -300 it is 50 + 300 = 350, and the sheet becomes 350 + 110 = 460 high.
        lowest = std::max(lowest, rect->pivot.y * rect->sizeDelta.y - rect->anchoredPosition.y);
    }
    // When no button qualifies, the sheet keeps its current height.
    if (lowest > 0) sheet.rect()->sizeDelta.y = lowest + kSheetFootMargin;
}

void PopupSetting::RefreshSwitches() {
    ShowOff(bt_music, !PrefsMgr::IsMusicOn());
    ShowOff(bt_sound, !PrefsMgr::IsSoundOn());
    if (sliderMusic_) sliderMusic_->SetValue(PrefsMgr::MusicVolume());
    if (sliderSound_) sliderSound_->SetValue(PrefsMgr::SoundVolume());
}

void PopupSetting::OnClickMusic() {
    PrefsMgr::SetIsMusicOn(!PrefsMgr::IsMusicOn());
    // Reads the preference back instead of reusing the flipped value, so the mark shows what is
    // stored.
    ShowOff(bt_music, !PrefsMgr::IsMusicOn());
}

void PopupSetting::OnClickSound() {
    PrefsMgr::SetIsSoundOn(!PrefsMgr::IsSoundOn());
    ShowOff(bt_sound, !PrefsMgr::IsSoundOn());
}

// Over the home screen this only closes. In both cases Close runs last, so the pause ends.
void PopupSetting::OnClickHome() {
    if (!IsOverHomeScreen())
        if (GameMgr* root = GameMgr::instance; root && root->sceneMgr) root->sceneMgr->BackToHome();
    Close();
}

void PopupSetting::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

// Without a root or popup manager the answer is false, which leaves the home button visible.
bool PopupSetting::IsOverHomeScreen() {
    GameMgr* root = GameMgr::instance;
    return root && root->popupMgr && root->popupMgr->CheckPopupActive(UIName::UIHome);
}

}  // namespace game
