/*
 * Stops game time when the popup is shown and sets it running again when hidden. Closing only
 * hands the object to SimplePool, so the time scale depends on OnHidden being run.
 */
#include "game/ui/TutorialPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

void TutorialPopup::SetUIEvents() {
    engine::Transform* close =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "bt_close");
    // A template with no such node or no Button on it simply gets no close handler.
    if (auto* button = close ? close->gameObject().GetComponent<engine::Button>() : nullptr)
        button->AddListener([this] { Close(); });
}

void TutorialPopup::OnShown() {
    BaseUI::OnShown();
    engine::Time::SetTimeScale(0);
}

void TutorialPopup::OnHidden() {
    BaseUI::OnHidden();
    engine::Time::SetTimeScale(1);
}

void TutorialPopup::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
