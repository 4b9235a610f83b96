// Places a UI object inside its parent's rectangle: anchors (fractions of the parent rect), a pivot,
// an anchored position and a size delta, the same model Unity-style UIs use. Offsets are the corner
// distances from the anchors.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

class RectTransform {
  public:
    explicit RectTransform(Transform& owner) : owner_(&owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Size of the parent's rect, or zero when the parent is not a UI object.
    Vec2 parentSize() const;
    Vec2 size() const;
    // The rectangle in the object's own space (the pivot is the origin).
    Rect rect() const;
    // The point of the parent's local space that anchoredPosition is measured from.
    Vec2 anchorReference() const;
    // Where the pivot lies in the parent's local space.
    Vec2 localPivotPosition() const { return anchorReference() + anchoredPosition; }

    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Stretch over the whole parent with zero offsets.
    void Stretch();
    void SetSize(Vec2 size);

    // The four corners in world (canvas) space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 out[4]) const;
    // Axis-aligned bounds of the corners in world space.
    Rect worldRect() const;

    void CopyFrom(const RectTransform& o);

  private:
    Transform* owner_;
};

}  // namespace engine
