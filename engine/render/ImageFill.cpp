/*
 * Draws the visible part of a partly filled image into a DrawList. AddFilledImage settles empty
 * and full amounts itself, then sends radial fills to AddRadial, which builds a triangle fan
 * around the centre, and the others to LinearPart, which trims rect and uv together so the picture
 * is cut, not squeezed.
 */
#include "engine/render/ImageFill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Matches the state DrawList::AddImage builds, so the look does not change when the amount reaches
// 1.
DrawState StateFor(const Sprite* sprite, DrawEffect effect) {
    DrawState state;
    state.effect = effect;
    if (sprite && sprite->texture) state.texture = sprite->texture;
    return state;
}

UvRect UvFor(const Sprite* sprite) {
    return sprite && sprite->texture ? SpriteUv(*sprite) : UvRect{};
}

// The part of the rect (and of its uv) a linear wipe leaves visible.
void LinearPart(const Rect& rect, const UvRect& uv, const ImageFill& fill, Rect& partRect, UvRect& partUv) {
    const float a = fill.amount;
    partRect = rect;
    partUv = uv;
    if (fill.method == FillMethod::Horizontal) {
        const float du = (uv.u1 - uv.u0) * a;
        partRect.w = rect.w * a;
        // A rect at x 10, 100 wide, filled 0.25 from the right becomes x 85, width 25, and u 0..1
        // becomes 0.75..1. Other origins keep the left edge.
        if (fill.origin == FillOrigin::Right) {
            partRect.x = rect.x + rect.w - partRect.w;
            partUv.u0 = uv.u1 - du;
        } else {
            partUv.u1 = uv.u0 + du;
        }
    } else {
        // v0 is the top of the region, v1 its bottom.
        const float dv = (uv.v1 - uv.v0) * a;
        partRect.h = rect.h * a;
        if (fill.origin == FillOrigin::Top) {
            partRect.y = rect.y + rect.h - partRect.h;
            partUv.v1 = uv.v0 + dv;
        } else {
            partUv.v0 = uv.v1 - dv;
        }
    }
}

float OriginAngleDeg(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Right:
            return 0;
        case FillOrigin::Top:
            return 90;
        case FillOrigin::Left:
            return 180;
        case FillOrigin::Bottom:
            return 270;
    }
    return 90;
}

// Sweep offsets (degrees from the origin, in sweep direction) at which the fan must turn a corner.
// Angles live in the rect normalised to a square, so corners sit at 45° + k·90°.
std::vector<float> SweepStops(float startDeg, float sweepDeg, float direction) {
    std::vector<float> stops{0};
    for (int k = 0; k < 4; ++k) {
        const float corner = 45.0f + 90.0f * static_cast<float>(k);
        // The added 720 keeps the operand positive, as fmod would otherwise return negative
        // offsets. Clockwise from 90°, the corner at 45° lies at offset 45 and the one at 315° at
        // offset 135.
        const float offset = std::fmod(direction * (corner - startDeg) + 720.0f, 360.0f);
        // Corners exactly on the start or end are skipped, since both are stops already.
        if (offset > 0 && offset < sweepDeg) stops.push_back(offset);
    }
    std::sort(stops.begin(), stops.end());
    // Larger than the offsets kept above, so the list stays sorted.
    stops.push_back(sweepDeg);
    return stops;
}

// Where a ray from the centre at `angleDeg` leaves the square [-1, 1]².
Vec2 SquareBoundary(float angleDeg) {
    const float r = angleDeg * kDeg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component pushes the point onto an edge: 45° gives (1, 1), 30° about
    // (1, 0.58). The larger one is at least about 0.7, so it is never zero.
    const float m = std::max(std::abs(c), std::abs(s));
    return {c / m, s / m};
}

void AddRadial(DrawList& list, const Affine2D& toTarget, const Rect& rect, const UvRect& uv, Color tint,
               const ImageFill& fill, const DrawState& state) {
    const float start = OriginAngleDeg(fill.origin);
    // With y up, growing angles turn counter-clockwise.
    const float direction = fill.clockwise ? -1.0f : 1.0f;
    const std::vector<float> stops = SweepStops(start, fill.amount * 360.0f, direction);

    auto vertexAt = [&](Vec2 n) {  // n in [-1, 1]², y up
        const float fx = (n.x + 1) * 0.5f, fy = (n.y + 1) * 0.5f;
        const Vec2 local{rect.x + fx * rect.w, rect.y + fy * rect.h};
        const Vec2 tex{uv.u0 + fx * (uv.u1 - uv.u0), uv.v1 + fy * (uv.v0 - uv.v1)};
        return DrawVertex{toTarget.Apply(local), tex, tint};
    };

    std::vector<DrawVertex> vertices{vertexAt({0, 0})};
    for (float offset : stops) vertices.push_back(vertexAt(SquareBoundary(start + direction * offset)));
    std::vector<uint32_t> indices;
    // Vertex 0 is the centre, shared by the whole fan. A half sweep clockwise from the top has
    // stops 0, 45, 135 and 180, giving five vertices and three triangles.
    for (uint32_t i = 1; i + 1 < vertices.size(); ++i) indices.insert(indices.end(), {0, i, i + 1});
    list.AddTriangles(vertices, indices, state);
}

}  // namespace

void AddFilledImage(DrawList& list, const Affine2D& localToTarget, const Rect& localRect,
                    const Sprite* sprite, Color tint, const ImageFill& fill, DrawEffect effect) {
    // The negated test also turns away NaN, which `amount <= 0` would let through.
    if (!(fill.amount > 0)) return;
    if (fill.amount >= 1) {
        list.AddImage(localToTarget, localRect, sprite, tint, effect);
        return;
    }
    const DrawState state = StateFor(sprite, effect);
    const UvRect uv = UvFor(sprite);
    if (fill.method == FillMethod::Radial360) {
        AddRadial(list, localToTarget, localRect, uv, tint, fill, state);
        return;
    }
    Rect partRect;
    UvRect partUv;
    LinearPart(localRect, uv, fill, partRect, partUv);
    list.AddQuad(RectCorners(localToTarget, partRect, partUv, tint), state);
}

void AddFilledImage(DrawList& list, const Rect& rect, const Sprite* sprite, Color tint, const ImageFill& fill,
                    DrawEffect effect) {
    AddFilledImage(list, Affine2D{}, rect, sprite, tint, fill, effect);
}

}  // namespace engine
