/*
 * Drives one card of the background chooser through its child objects. Each setter first runs the
 * lookup, which does its work once, so setters may be called before or after Awake. A part the
 * template lacks stays null and its setter does nothing.
 */
#include "game/ui/ItemBackground.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

engine::GameObject* FindChild(engine::Transform& root, const char* name) {
    engine::Transform* found = VondelFramework::TransformExtension::FindTransformRecursive(&root, name);
    if (!found) engine::log::Info(std::string("GAME: the background item has no \"") + name + "\"");
    return found ? &found->gameObject() : nullptr;
}

}  // namespace

void ItemBackground::Awake() {
    FindParts();
}

void ItemBackground::FindParts() {
    if (found_) return;
    // Set before the searches, so a missing child is logged once and not again on each setter
    // call.
    found_ = true;
    engine::GameObject* icon = FindChild(transform(), "iconBg");
    iconBg = icon ? icon->GetComponent<engine::Image>() : nullptr;
    goSelected = FindChild(transform(), "selected");
    goLock = FindChild(transform(), "lock");
    engine::Transform* caption =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "txt_name");
    txtName = caption ? caption->gameObject().GetComponent<engine::Text>() : nullptr;
    button = gameObject()->GetComponent<engine::Button>();
}

void ItemBackground::SetIcon(const engine::SpritePtr& sprite) {
    FindParts();
    // A null sprite returns before the colour is touched; picture and colour change together or
    // not at all.
    if (!iconBg || !sprite) return;
    iconBg->sprite = sprite;
    iconBg->color = engine::Color::White();
}

void ItemBackground::SetCaption(const std::string& caption) {
    FindParts();
    if (txtName) txtName->text = caption;
}

void ItemBackground::SetSelected(bool isSelected) {
    FindParts();
    if (goSelected) goSelected->SetActive(isSelected);
}

void ItemBackground::SetLocked(bool isLocked) {
    FindParts();
    if (goLock) goLock->SetActive(isLocked);
}

bool ItemBackground::IsLocked() const {
    // The lock child's own active flag is the only record of the lock. This const method cannot
    // run the lookup, so it returns false until another call has found the parts, and also when
    // the card has no lock child.
    return goLock && goLock->activeSelf();
}

void ItemBackground::SetOnClick(std::function<void()> onClick) {
    FindParts();
    if (!button) return;
    button->RemoveAllListeners();
    button->AddListener(std::move(onClick));
}

}  // namespace game
