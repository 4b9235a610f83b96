/*
 * Shows a toast's text on its label and remembers it, so that PopupMgr can recognise a reused
 * toast.
 */
#include "game/ui/PopupText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

void PopupText::GetAllComponents() {
    BaseUI::GetAllComponents();
    engine::Transform* label =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "txt_content");
    txt_content = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
}

void PopupText::SetContent(const std::string& text) {
    // Stored even when the label is missing, because ExpireToast compares this copy and not the
    // label.
    content_ = text;
    if (txt_content) txt_content->text = text;
}

void PopupText::Despawn() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
