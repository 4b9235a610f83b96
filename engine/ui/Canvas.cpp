/*
 * Keeps the root rect of a UI layer matched to the screen and converts between canvas units and
 * pixels. The conversions and the root rect share one scale factor, so they agree. Enabling lists
 * the canvas for Sorted; disabling takes it out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Screen.h"

namespace engine {

void Canvas::OnEnable() {
    ComponentList<Canvas>::Add(this);
    ApplyScreen();
}
void Canvas::OnDisable() {
    ComponentList<Canvas>::Remove(this);
}

float Canvas::scaleFactor() const {
    float sx = referenceResolution.x > 0 ? Screen::width() / referenceResolution.x : 1;
    float sy = referenceResolution.y > 0 ? Screen::height() / referenceResolution.y : 1;
    // The smaller ratio lets both directions fit: a 1080 × 1920 screen gives min(1, 0.762), so the
    // rect becomes 1417.5 × 2520.
    float s = std::min(sx, sy);
    // A zero-sized screen would otherwise make callers divide by zero.
    return s > 0 ? s : 1;
}

void Canvas::ApplyScreen() {
    RectTransform& r = transform().EnsureRect();
    float s = scaleFactor();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {Screen::width() / s, Screen::height() / s};
    transform().SetLocalScale({1, 1});
    transform().SetLocalRotation(0);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
    return screen / scaleFactor();
}

Rect Canvas::CanvasToScreen(Rect r) const {
    float s = scaleFactor();
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

std::vector<Canvas*> Canvas::Sorted() {
    auto list = ComponentList<Canvas>::Of(World::Current());
    // Stable, so canvases of equal order keep their listed order between calls.
    std::stable_sort(list.begin(), list.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return list;
}

Canvas* Canvas::Of(const GameObject& object) {
    return object.GetComponentInParent<Canvas>();
}

}  // namespace engine
