/*
 * Runs a panel's one-time set-up and looks up the layout parts that derived panels share. The
 * lookups come after LoadPrefab, so children an override adds there can be found, and before
 * SetUIEvents, so handlers can rely on the rects. Missing parts stay null or 0.
 */
#include "game/ui/BaseUI.h"

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

engine::RectTransform* FindRect(engine::Transform& parent, std::string_view name) {
    engine::Transform* found = VondelFramework::TransformExtension::FindTransformRecursive(&parent, name);
    return found ? found->rect() : nullptr;
}

}  // namespace

void BaseUI::OnCreated() {
    gameObject()->DontDestroyOnLoad();
    LoadPrefab();
    GetAllComponents();
    SetUIEvents();
    AddDelegateEvent();
}

void BaseUI::OnDestroyed() {
    RemoveDelegateEvent();
}

void BaseUI::GetAllComponents() {
    engine::Transform& root = transform();
    rectContent = FindRect(root, "content");
    FindRoofAndFloor();
    rectHeader = FindRect(root, "header");
    rectFooter = FindRect(root, "footer");
    // Read at creation, so moving the footer later does not change the stored position.
    if (rectFooter) def_AnchorPos_Footer = rectFooter->anchoredPosition;
}

void BaseUI::FindRoofAndFloor() {
    engine::Transform* floor = transform().Find("floor");
    engine::Transform* roof = transform().Find("roof");
    // A floor without a roof leaves both at 0 rather than reading a missing node.
    if (!floor || !roof || !floor->rect() || !roof->rect()) return;
    roofAnchorPosY = roof->rect()->anchoredPosition.y;
    // For example, a roof at y 900 and a floor at y -700 give a height of 1600.
    heightPopup = roofAnchorPosY - floor->rect()->anchoredPosition.y;
}

}  // namespace game
