/*
 * Shrinks its object while pressed and runs its listeners on a click. Both pointer up and
 * disabling end the press.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Button::Click() {
    if (!interactable || !isActiveAndEnabled()) return;
    // A listener may add or remove listeners; run the ones present at the tap.
    auto listeners = onClick_;
    for (auto& l : listeners) {
        // The try sits inside the loop, so the listeners after a throwing one still run.
        try {
            l();
        } catch (const std::exception& e) {
            log::Error("UI: click on '" + gameObject()->name() + "' failed: " + e.what());
        }
    }
}

void Button::OnPointerDown(PointerEventData&) {
    // A second down while held must not save the scale again: it would store 0.94 instead of 1.
    if (!interactable || pressed_) return;
    pressed_ = true;
    scaleBeforePress_ = transform().localScale();
    transform().SetLocalScale(scaleBeforePress_ * pressedScale);
}

void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    transform().SetLocalScale(scaleBeforePress_);
}

void Button::OnPointerUp(PointerEventData&) {
    Release();
}
void Button::OnPointerClick(PointerEventData&) {
    Click();
}
void Button::OnDisable() {
    Release();
}

}  // namespace engine
