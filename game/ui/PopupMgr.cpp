/*
 * Shows and hides pooled panels on the UI layers and runs the toasts. The constructor resolves the
 * layers and the toast template first, so later calls can use them unchecked. A show looks up the
 * path, loads the template, spawns an instance, places it and, on popup layers, fits it between
 * the ads. Hiding and active queries start from the same cached template, which identifies the
 * pool. ShowPopupText and ExpireToast share dictPopupTexts, where an entry blocks its text from
 * being shown again.
 */
#include "game/ui/PopupMgr.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/ContentError.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneSearch.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"
#include "engine/ui/ScreenGeometry.h"
#include "game/core/EnumText.h"
#include "game/data/GameConfig.h"
#include "game/ui/BaseUI.h"
#include "game/ui/PopupText.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/UIConfig.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using VondelFramework::SimplePool;
using VondelFramework::TransformExtension;

namespace {

// Throws a logic_error rather than a ContentError, because a missing World means the manager was
// built too early, not that the content is wrong.
engine::World& CurrentWorld() {
    engine::World* world = engine::World::Current();
    if (!world) throw std::logic_error("PopupMgr: there is no current World to find the UI layers in");
    return *world;
}

// The enumerator's text is the name searched for, so a layer object and its CanvasType value have
// to be renamed together.
Transform& FindLayer(const engine::World& world, CanvasType type) {
    const std::string name(EnumName(type));
    GameObject* layer = engine::FindInWorld(world, name);
    if (!layer) {
        const std::string& scene = world.activeSceneName();
        throw engine::ContentError::InFile(scene.empty() ? "the scene" : scene,
                                           "no UI layer object named '" + name + "'");
    }
    return layer->transform();
}

// Returns null when nothing matches, which lets callers treat the object as optional.
GameObject* FindUnder(Transform* parent, std::string_view name) {
    Transform* found = TransformExtension::FindTransformRecursive(parent, name);
    return found ? &found->gameObject() : nullptr;
}

// The safe-area left edge in reference-resolution units.
float SafeAreaLeftInset() {
    // The pixel inset becomes a fraction of the screen width, then reference units: 100 pixels on
    // a 2000-pixel-wide screen is 0.05, or 50 units if the reference width is 1000.
    return engine::Screen::safeArea().x / static_cast<float>(engine::Screen::width()) *
           GameConfig::OriginScreenResolution.x;
}

// Between a popup's content and an ad, in reference units.
constexpr float kAdMargin = 16;

// Scale 1, anchored position (0, 0) and z 0.
void ResetPlacement(Transform& t) {
    engine::RectTransform& rect = t.EnsureRect();
    t.SetLocalScale({1, 1});
    t.SetLocalPosition(engine::Vec3(rect.anchorReference()));
}

}  // namespace

PopupMgr::PopupMgr(GameMgr* gameMgr, DelayActionFn delayAction)
    : gameMgr(gameMgr), delayAction_(std::move(delayAction)) {
    // Has to come before the nativeAdsHeader search, which starts at trCanvasPopupGeneral.
    FindLayers();
    FindLoadingObjects();
    if (ObjectLoading) ObjectLoading->SetActive(true);
    if (ObjectOverlayAllUI) ObjectOverlayAllUI->SetActive(false);
    goNativeHeader = FindUnder(trCanvasPopupGeneral, "nativeAdsHeader");
    LoadPopupTextTemplate();
    for (const auto& [name, row] : UIConfig::UIPrefabPath())
        uiPrefabs.emplace(name, UIInfo{nullptr, row.path});
}

PopupMgr::~PopupMgr() = default;

void PopupMgr::FindLayers() {
    const engine::World& world = CurrentWorld();
    trCanvasHome = &FindLayer(world, CanvasType::CanvasHome);
    trCanvasPopupHome = &FindLayer(world, CanvasType::CanvasPopupHome);
    trCanvasGameplay = &FindLayer(world, CanvasType::CanvasGameplay);
    trCanvasPopupGameplay = &FindLayer(world, CanvasType::CanvasPopupGameplay);
    trCanvasPopupGeneral = &FindLayer(world, CanvasType::CanvasPopupGeneral);
    // OpenPopups walks the layers in this order, so a general popup is reported after the home and
    // gameplay ones and wins in TopPopup.
    for (Transform* layer : {trCanvasPopupHome, trCanvasPopupGameplay, trCanvasPopupGeneral})
        popupLayers_.emplace_back(&layer->gameObject());
}

void PopupMgr::FindLoadingObjects() {
    GameObject* canvasLoading = engine::FindInWorld(CurrentWorld(), "CanvasLoading");
    if (!canvasLoading) return;
    Transform* root = &canvasLoading->transform();
    ObjectLoading = FindUnder(root, "firstLoading");
    ObjectOverlayAllUI = FindUnder(root, "overlayAll");
    loadingOverlay = FindUnder(root, "loadingOvelay");
}

void PopupMgr::LoadPopupTextTemplate() {
    popupTextPrefab = engine::Resources::Instance().LoadTemplate(kPopupTextPath);
    if (!popupTextPrefab)
        throw engine::ContentError::InFile(kPopupTextPath,
                                           "the toast template is missing from the packaged resources");
    // Checked once here because ShowPopupText dereferences this component without a test.
    if (!popupTextPrefab->GetComponent<PopupText>())
        throw engine::ContentError::InFile(kPopupTextPath, "the toast template has no PopupText component");
}

// The loaded template is kept in `info`, so later shows skip the load. After a failed load the
// field stays null, and the next show tries again.
const GameObject* PopupMgr::EnsureTemplate(UIInfo& info) {
    if (!info.uiPrefab) info.uiPrefab = engine::Resources::Instance().LoadTemplate(info.uiResoucePath);
    if (!info.uiPrefab)
        throw engine::ContentError::InFile(info.uiResoucePath,
                                           "the panel template is missing from the packaged resources");
    return info.uiPrefab.get();
}

GameObject* PopupMgr::ShowPopup(UIName popupname, CanvasType canvasType) {
    auto it = uiPrefabs.find(popupname);
    if (it == uiPrefabs.end())
        throw std::out_of_range("PopupMgr: no template path for UIName " + EnumToString(popupname));
    GetCanvas(canvasType);  // an unknown layer fails before anything is spawned
    GameObject* panel = SimplePool::Spawn(EnsureTemplate(it->second), {0, 0, 0}, 0);
    if (!panel) return nullptr;
    // Placement precedes the ad fit, because the fit measures where the content lands on the
    // screen.
    PlaceOnLayer(*panel, canvasType, SafeAreaLeftInset());
    if (IsPopupLayer(canvasType)) KeepClearOfAds(*panel);
    return panel;
}

void PopupMgr::PlaceOnLayer(GameObject& panel, CanvasType canvasType, float leftInset) {
    Transform& t = panel.transform();
    t.SetParent(GetCanvas(canvasType), false);
    // The last sibling is drawn above the others, and OpenPopups relies on the same order to
    // report the newest panel last.
    if (IsPopupLayer(canvasType)) t.SetAsLastSibling();
    // The reset moves the rect, so running it after the offsets would undo the left inset. It also
    // guarantees that t.rect() below is not null.
    ResetPlacement(t);
    t.rect()->SetOffsetMin({leftInset, 0});
    t.rect()->SetOffsetMax({0, 0});
}

void PopupMgr::KeepClearOfAds(GameObject& panel) {
    if (!panel.GetComponent<BaseUI>()) return;
    Transform* found = TransformExtension::FindTransformRecursive(&panel.transform(), "content");
    if (!found || !found->rect()) return;
    Transform& t = *found;
    engine::RectTransform& content = *t.rect();
    // try_emplace keeps the placement recorded at the first show and ignores later ones. Restoring
    // it below stops the shift and shrink of earlier shows from piling up on a reused instance.
    const auto [designed, fresh] =
        designedContent_.try_emplace(&content, DesignedPlacement{content.anchoredPosition, t.localScale()});
    content.anchoredPosition = designed->second.position;
    t.SetLocalScale(designed->second.scale);

    const float height = static_cast<float>(engine::Screen::height());
    // Converts between reference units and pixels by height: a 1500-pixel screen with a reference
    // height of 1000 gives 1.5, so the 16-unit margin becomes 24 pixels.
    const float pixelsPerUnit = height / GameConfig::OriginScreenResolution.y;
    const float margin = kAdMargin * pixelsPerUnit;
    float top = height, bottom = 0;  // the room, in screen pixels from the bottom edge
    if (goNativeHeader)
        if (auto card = engine::ScreenRectOf(*goNativeHeader)) top = card->y - margin;
    // A negative height counts as 0. The margin applies whenever the callback is installed, even
    // if it reports no banner.
    if (bottomBannerPixels) bottom = std::max(0.0f, bottomBannerPixels()) + margin;
    // With no room between the ads, the content keeps its designed placement.
    if (!(top > bottom)) return;

    auto rect = engine::ScreenRectOf(t.gameObject());
    // A zero height would make the division below meaningless.
    if (!rect || rect->h <= 0) return;
    const float room = top - bottom;
    if (rect->h > room) {
        // Both axes shrink by the same factor, so proportions hold: 800 pixels of content in a
        // room of 600 is scaled by 0.75. The rect is then measured again, since scaling moves its
        // edges.
        t.SetLocalScale(t.localScale() * (room / rect->h));
        rect = engine::ScreenRectOf(t.gameObject());
        if (!rect) return;
    }
    float shift = 0;  // pixels up
    if (rect->y + rect->h > top) shift = top - (rect->y + rect->h);
    // Tested last, so the bottom limit has priority. With a room from 100 to 900, content at y 300
    // and 700 high overshoots the top by 100; the shift is -100 and the lower edge ends at 200,
    // above the limit.
    if (rect->y + shift < bottom) shift = bottom - rect->y;
    content.anchoredPosition.y += shift / pixelsPerUnit;
}

// A panel whose template was never loaded has no instances, so there is nothing to hide. With
// several instances open, one call hides one of them.
void PopupMgr::HidePopUp(UIName popupname) {
    const GameObject* prefab = LoadedTemplate(popupname);
    if (!prefab) return;
    if (GameObject* last = SimplePool::GetLastActiveobj(prefab)) SimplePool::Despawn(last);
}

bool PopupMgr::CheckPopupActive(UIName popupname) const {
    const GameObject* prefab = LoadedTemplate(popupname);
    if (!prefab) return false;
    const GameObject* last = SimplePool::GetLastActiveobj(prefab);
    // Only the panel's own flag counts here, so a panel on a switched-off layer still reads as
    // active, while OpenPopups skips such layers.
    return last && last->activeSelf();
}

const GameObject* PopupMgr::LoadedTemplate(UIName popupname) const {
    auto it = uiPrefabs.find(popupname);
    return it == uiPrefabs.end() ? nullptr : it->second.uiPrefab.get();
}

void PopupMgr::ShowPopupText(const std::string& content, CanvasType canvasType) {
    if (dictPopupTexts.contains(content)) return;
    // Resolved before spawning, so an unknown layer throws without leaving a stray toast or a
    // blocked text.
    Transform* layer = GetCanvas(canvasType);
    GameObject* toast = SimplePool::Spawn(popupTextPrefab, {0, 0, 0}, 0);
    // Returning before the text is recorded leaves it free to be requested again.
    if (!toast) return;
    dictPopupTexts[content] = toast;
    shownToastTexts_.push_back(content);

    Transform& t = toast->transform();
    t.SetParent(layer, false);
    engine::RectTransform& rect = t.EnsureRect();
    t.SetLocalScale({1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    ResetPlacement(t);
    toast->GetComponent<PopupText>()->SetContent(content);
    t.SetAsLastSibling();

    std::weak_ptr<char> alive = alive_;
    // The callback owns a copy of the text, since the caller's string may be gone when it fires.
    // It touches `this` only after the weak handle proves the manager still exists.
    delayAction_(GameConfig::TIME_HIDE_POPUP_TEXT, [this, alive, content] {
        if (alive.lock()) ExpireToast(content);
    });
}

// Suppose the toast for "A" was closed early and its instance now shows "B". The timer of "A"
// finds the text "B", leaves the toast alone and only removes the entry of "A".
void PopupMgr::ExpireToast(const std::string& content) {
    auto it = dictPopupTexts.find(content);
    if (it == dictPopupTexts.end()) return;
    GameObject* toast = it->second.get();
    // A toast closed early may have been reused for another text since; that one stays.
    if (toast && toast->activeSelf()) {
        auto* popupText = toast->GetComponent<PopupText>();
        if (popupText && popupText->content() == content) SimplePool::Despawn(toast);
    }
    // Erasing the entry is what lifts the block on the text, so it happens even when the toast is
    // gone or reused.
    dictPopupTexts.erase(it);
}

// The main layer and its popup layer switch together; the general popup layer is not affected.
void PopupMgr::ActiveCanvasHome() {
    trCanvasHome->gameObject().SetActive(true);
    trCanvasPopupHome->gameObject().SetActive(true);
}

// Only the layer objects are switched. Panels keep their own active flags, so those still active
// reappear with the layer.
void PopupMgr::DeactiveCanvasHome() {
    trCanvasHome->gameObject().SetActive(false);
    trCanvasPopupHome->gameObject().SetActive(false);
}

void PopupMgr::ActiveCanvasGameplay() {
    trCanvasGameplay->gameObject().SetActive(true);
    trCanvasPopupGameplay->gameObject().SetActive(true);
}

void PopupMgr::DeactiveCanvasGameplay() {
    trCanvasGameplay->gameObject().SetActive(false);
    trCanvasPopupGameplay->gameObject().SetActive(false);
}

// Walks direct children in sibling order, which is the drawing order within a layer.
std::vector<GameObject*> PopupMgr::OpenPopups() const {
    std::vector<GameObject*> open;
    for (const engine::WeakRef<GameObject>& ref : popupLayers_) {
        GameObject* layerObject = ref.get();
        if (!layerObject || !layerObject->activeInHierarchy()) continue;
        Transform* layer = &layerObject->transform();
        for (int i = 0; i < layer->childCount(); ++i) {
            GameObject& panel = layer->GetChild(i)->gameObject();
            // A toast is also a BaseUI, so it has to be excluded by its own type.
            if (panel.activeSelf() && panel.GetComponent<BaseUI>() && !panel.GetComponent<PopupText>())
                open.push_back(&panel);
        }
    }
    return open;
}

GameObject* PopupMgr::TopPopup() const {
    const std::vector<GameObject*> open = OpenPopups();
    return open.empty() ? nullptr : open.back();
}

Transform* PopupMgr::GetCanvas(CanvasType canvasType) const {
    switch (canvasType) {
        case CanvasType::CanvasHome:
            return trCanvasHome;
        case CanvasType::CanvasPopupHome:
            return trCanvasPopupHome;
        case CanvasType::CanvasGameplay:
            return trCanvasGameplay;
        case CanvasType::CanvasPopupGameplay:
            return trCanvasPopupGameplay;
        case CanvasType::CanvasPopupGeneral:
            return trCanvasPopupGeneral;
    }
    // Reached only by a value outside the cases above; a new layer needs a case here as well as a
    // lookup in FindLayers.
    throw std::out_of_range("PopupMgr: no UI layer for CanvasType " + EnumToString(canvasType));
}

}  // namespace game
