// A UI layer: the root of a tree of RectTransforms drawn over the world in `sortingOrder`. Its rect
// is the screen divided by the scale factor, so that the reference resolution (1080 × 2520) fits the
// screen in both directions and the other direction grows; canvas units map to screen pixels by
// that one factor, origin bottom-left.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas : public ComponentT<Canvas> {
  public:
    int sortingOrder = 0;
    Vec2 referenceResolution{1080, 2520};

    float scaleFactor() const;
    // Sets the root rect to the current screen; called before input and drawing each frame.
    void ApplyScreen();
    Vec2 CanvasToScreen(Vec2 canvas) const { return canvas * scaleFactor(); }
    Vec2 ScreenToCanvas(Vec2 screen) const;
    Rect CanvasToScreen(Rect r) const;

    // Enabled canvases of the current World, lowest sortingOrder first (drawn first, hit last).
    static std::vector<Canvas*> Sorted();
    // The canvas an object belongs to, if any.
    static Canvas* Of(const GameObject& object);

    void Awake() override { ApplyScreen(); }
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
