/*
 * Turns anchors, pivot, position and size delta into rectangles, computed afresh on each call
 * rather than cached. Sizes come down from the ancestors: size() asks parentSize(), which asks the
 * parent's size(), until a parent without a rectangle counts as zero. The offset setters work the
 * other way, changing sizeDelta and anchoredPosition so that one corner moves.
 */
#include "engine/core/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

static const RectTransform* ParentRect(const Transform& t) {
    const Transform* p = t.parent();
    return p ? p->rect() : nullptr;
}

Vec2 RectTransform::parentSize() const {
    const RectTransform* p = ParentRect(*owner_);
    return p ? p->size() : Vec2{};
}

Vec2 RectTransform::size() const {
    // With a parent 800 wide, anchors 0.25 to 0.75 and sizeDelta -20, the width is 400 - 20 = 380.
    // Where both anchors meet, sizeDelta is the size itself.
    Vec2 ps = parentSize();
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vec2 RectTransform::anchorReference() const {
    const RectTransform* p = ParentRect(*owner_);
    if (!p) return {};
    Rect pr = p->rect();
    float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
    float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
    return {pr.x + pr.w * ax, pr.y + pr.h * ay};
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition - Vec2::Scale(sizeDelta, pivot);
}
Vec2 RectTransform::offsetMax() const {
    return anchoredPosition + Vec2::Scale(sizeDelta, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    // Growing by the offset and shifting the pivot by its share keeps offsetMax fixed. With
    // position 10, size delta 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to
    // -60 gives size delta 120 and position 0, still ending at 60.
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vec2::Scale(offset, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vec2::Scale(offset, pivot);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetSize(Vec2 s) {
    Vec2 ps = parentSize();
    // Solves size() for sizeDelta with the parent's current size; if the anchors are apart, the
    // object still resizes when the parent does.
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    Rect r = rect();
    Affine2D m = owner_->localToWorld();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x + r.w, r.y});
}

Rect RectTransform::worldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::CopyFrom(const RectTransform& o) {
    // owner_ is left alone, so this object still follows its own parent.
    anchorMin = o.anchorMin;
    anchorMax = o.anchorMax;
    pivot = o.pivot;
    anchoredPosition = o.anchoredPosition;
    sizeDelta = o.sizeDelta;
}

}  // namespace engine
