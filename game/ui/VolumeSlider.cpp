/*
 * Turns a touch on the bar into a level. The press stores its finger id, and each Update finds
 * that finger again and maps its x to 0..1 until it lifts. Every change passes through SetValue,
 * but only FollowTouch, the player's path, reports to onChanged.
 */
#include "game/ui/VolumeSlider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenGeometry.h"
#include "game/ui/TransformExtension.h"

namespace game {

void VolumeSlider::Awake() {
    engine::Transform* fill =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "fill");
    fill_ = fill ? fill->gameObject().GetComponent<engine::Image>() : nullptr;
    if (fill_) {
        fill_->type = engine::Image::Type::Filled;
        fill_->fillMethod = engine::Image::FillMethod::Horizontal;
    }
    // Shows a level that was set before the fill image was known.
    SetValue(value_);
}

void VolumeSlider::SetValue(float value) {
    value_ = std::clamp(value, 0.0f, 1.0f);
    if (fill_) fill_->fillAmount = value_;
}

void VolumeSlider::OnPointerDown(engine::PointerEventData& e) {
    fingerId_ = e.pointerId;
    FollowTouch(e.position);
}

void VolumeSlider::Update() {
    if (fingerId_ < 0) return;
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        if (touch.fingerId != fingerId_) continue;
        FollowTouch(touch.position);
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            fingerId_ = -1;
        return;
    }
    // The finger has left the touch list without an end phase being seen, so the drag stops here.
    fingerId_ = -1;
}

void VolumeSlider::FollowTouch(engine::Vec2 screen) {
    const auto bar = engine::ScreenRectOf(*gameObject());
    if (!bar || bar->w <= 0) return;
    // For a bar starting at x 100 and 400 wide, a touch at x 200 gives 0.25; touches past either
    // end stay at 0 or 1.
    const float value = std::clamp((screen.x - bar->x) / bar->w, 0.0f, 1.0f);
    if (value == value_) return;
    SetValue(value);
    if (onChanged) onChanged(value_);
}

}  // namespace game
