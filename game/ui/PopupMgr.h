// PopupMgr: turns a UIName into a live panel on one of the five UI layers, and shows toasts.
// Built by the root. Construction finds the layers by name in the current World's scene
// ("CanvasHome" ... "CanvasPopupGeneral"), the loading objects under "CanvasLoading", the native-ad
// holder under the general popup layer, shows the start-up loading screen and loads the toast
// template "UI/PopupText".
//
// Panels come from SimplePool (one pool per template) and are never destroyed: ShowPopup takes an
// instance (OnCreated once per instance, OnShown at each show), HidePopUp gives back the instance
// most recently taken for that panel (the pool's last-active rule), CheckPopupActive reads its
// own active flag. Templates load on first show and stay.
//
// Faults: a missing layer or a missing or malformed toast template throws engine::ContentError at
// construction; showing a panel whose template is missing throws engine::ContentError naming the
// path; a UIName or CanvasType without a row throws std::out_of_range. The loading objects and the
// native-ad holder are optional: when absent their steps are skipped.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/ui/CanvasType.h"
#include "game/ui/RealTimeDelay.h"
#include "game/ui/UIInfo.h"
#include "game/ui/UIName.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

namespace game {

class GameMgr;

class PopupMgr {
  public:
    static constexpr const char* kPopupTextPath = "UI/PopupText";

    // `delayAction` is the real-time wait that ends a toast (GameMgr::DelayAction's contract).
    explicit PopupMgr(GameMgr* gameMgr, DelayActionFn delayAction = RealTimeDelay());
    ~PopupMgr();
    PopupMgr(const PopupMgr&) = delete;
    PopupMgr& operator=(const PopupMgr&) = delete;

    engine::GameObject* ShowPopup(UIName popupname, CanvasType canvasType = CanvasType::CanvasHome);
    void HidePopUp(UIName popupname);
    bool CheckPopupActive(UIName popupname) const;
    // At most one live toast per text; it goes after GameConfig::TIME_HIDE_POPUP_TEXT seconds of
    // real time, and the text is blocked until then even if the toast was closed early.
    void ShowPopupText(const std::string& content, CanvasType canvasType);

    void ActiveCanvasHome();
    void DeactiveCanvasHome();
    void ActiveCanvasGameplay();
    void DeactiveCanvasGameplay();

    engine::Transform* GetCanvas(CanvasType canvasType) const;
    // The popups open now (panels active on the popup layers; toasts are not popups), bottom to
    // top as they are drawn: the last one is the one the player sees and answers first.
    std::vector<engine::GameObject*> OpenPopups() const;
    engine::GameObject* TopPopup() const;
    bool IsModalPopupOpen() const { return TopPopup() != nullptr; }
    // The template of a panel when it has been loaded, else null.
    const engine::GameObject* LoadedTemplate(UIName popupname) const;
    // Every toast text shown since construction, in order (requests dropped as duplicates excluded).
    const std::vector<std::string>& shownToastTexts() const { return shownToastTexts_; }

    GameMgr* gameMgr;
    const engine::GameObject* popupTextPrefab = nullptr;
    engine::Transform* trCanvasHome = nullptr;
    engine::Transform* trCanvasPopupHome = nullptr;
    engine::Transform* trCanvasGameplay = nullptr;
    engine::Transform* trCanvasPopupGameplay = nullptr;
    engine::Transform* trCanvasPopupGeneral = nullptr;
    engine::GameObject* ObjectLoading = nullptr;
    engine::GameObject* loadingOverlay = nullptr;
    engine::GameObject* ObjectOverlayAllUI = nullptr;
    std::map<std::string, engine::WeakRef<engine::GameObject>> dictPopupTexts;
    std::map<UIName, UIInfo> uiPrefabs;
    engine::GameObject* goNativeHeader = nullptr;
    // The bottom banner's height in screen pixels (the root installs the ad facade's); none: 0.
    std::function<float()> bottomBannerPixels;

    // Ads are the platform's views above the game: a popup's "content" is kept in the room between
    // the native card's holder and the bottom banner, moved there and, when taller than the room,
    // shrunk to fit. Done at every show on a popup layer, from the panel's designed placement.
    void KeepClearOfAds(engine::GameObject& panel);

  private:
    void FindLayers();
    void FindLoadingObjects();
    void LoadPopupTextTemplate();
    const engine::GameObject* EnsureTemplate(UIInfo& info);
    void PlaceOnLayer(engine::GameObject& panel, CanvasType canvasType, float leftInset);
    void ExpireToast(const std::string& content);

    struct DesignedPlacement {
        engine::Vec2 position, scale;
    };
    std::map<const engine::RectTransform*, DesignedPlacement> designedContent_;
    // The popup layers, which go with their scene if the root outlives it.
    std::vector<engine::WeakRef<engine::GameObject>> popupLayers_;
    DelayActionFn delayAction_;
    std::vector<std::string> shownToastTexts_;
    // Lets a toast timer still pending after this manager is gone see that and do nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace game
