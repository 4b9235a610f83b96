/*
 * Turns the first touch into a clamped scroll offset, written to the content's anchored y. Each
 * frame Update converts the touch to canvas space, starts tracking if it began inside the
 * viewport, and passes later movement to ScrollTo.
 */
#include "game/audition/VerticalDragScroll.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace game {

engine::RectTransform* VerticalDragScroll::Content() const {
    engine::Transform* found = transform().Find(content);
    return found ? found->rect() : nullptr;
}

float VerticalDragScroll::maxOffset() const {
    const engine::RectTransform* view = transform().rect();
    // Content shorter than the view gives 0, which keeps the clamp range in ScrollTo valid; 1000
    // high in a 600 view gives 400.
    return view ? std::max(0.0f, contentHeight_ - view->size().y) : 0.0f;
}

void VerticalDragScroll::ScrollTo(float offset) {
    offset_ = std::clamp(offset, 0.0f, maxOffset());
    if (engine::RectTransform* content = Content()) content->anchoredPosition.y = offset_;
}

void VerticalDragScroll::Update() {
    if (engine::Input::TouchCount() == 0) {
        tracking_ = false;
        return;
    }
    const engine::Touch touch = engine::Input::GetTouch(0);
    engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
    const engine::RectTransform* view = transform().rect();
    if (!canvas || !view) return;
    const engine::Vec2 at = canvas->ScreenToCanvas(touch.position);
    if (touch.phase == engine::TouchPhase::Began) {
        tracking_ = view->worldRect().Contains(at);
        // Cleared only when a touch begins, so dragged() still holds during and after the release.
        dragged_ = false;
        travelled_ = 0;
        lastY_ = at.y;
        return;
    }
    if (!tracking_) return;
    const float dy = at.y - lastY_;
    lastY_ = at.y;
    // Sums absolute movement, so 15 up then 15 down makes 30 and counts as a drag.
    travelled_ += std::fabs(dy);
    if (travelled_ > kTapSlop) dragged_ = true;
    // The content follows the finger: dragging up shows the levels further down.
    if (dragged_) ScrollTo(offset_ + dy);
    if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
        tracking_ = false;
}

}  // namespace game
