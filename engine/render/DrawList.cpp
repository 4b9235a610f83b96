/*
 * Turns rects, sprites, images and text into vertices, indices and commands. The shape methods
 * build four corners with RectCorners and pass through AddQuad to AddTriangles, the one place that
 * appends geometry. There CommandFor decides whether the draw extends the last command or starts a
 * new one. It reads the clip in force at that moment, so a clip must be pushed before the draws it
 * should cut and popped after them.
 */
#include "engine/render/DrawList.h"

namespace engine {

UvRect SpriteUv(const Sprite& sprite) {
    // Without a usable texture size the default UvRect, the whole texture, is returned instead of
    // dividing by zero.
    if (!sprite.texture || sprite.texture->width <= 0 || sprite.texture->height <= 0) return {};
    const float w = static_cast<float>(sprite.texture->width);
    const float h = static_cast<float>(sprite.texture->height);
    // A 32 x 16 region at (64, 0) of a 128 x 64 texture gives u 0.5..0.75 and v 0..0.25.
    return {sprite.rect.x / w, sprite.rect.y / h, (sprite.rect.x + sprite.rect.w) / w,
            (sprite.rect.y + sprite.rect.h) / h};
}

std::array<DrawVertex, 4> RectCorners(const Affine2D& localToTarget, const Rect& localRect, const UvRect& uv,
                                      Color color) {
    const Vec2 lo = localRect.min(), hi = localRect.max();
    // The region's top row (v0) belongs at the top of the rect, which is the larger y.
    return {{{localToTarget.Apply({lo.x, lo.y}), {uv.u0, uv.v1}, color},
             {localToTarget.Apply({lo.x, hi.y}), {uv.u0, uv.v0}, color},
             {localToTarget.Apply({hi.x, hi.y}), {uv.u1, uv.v0}, color},
             {localToTarget.Apply({hi.x, lo.y}), {uv.u1, uv.v1}, color}}};
}

void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipStack_.clear();
}

std::optional<Rect> DrawList::currentClip() const {
    if (clipStack_.empty()) return std::nullopt;
    return clipStack_.back();
}

void DrawList::PushClip(const Rect& rect) {
    // Each entry is already cut by the ones below it, so the top alone is the effective clip and
    // popping restores the outer one.
    clipStack_.push_back(clipStack_.empty() ? rect : Rect::Intersect(clipStack_.back(), rect));
}

void DrawList::PopClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
}

DrawCommand& DrawList::CommandFor(const DrawState& state) {
    const std::optional<Rect> clip = currentClip();
    if (!commands_.empty()) {
        DrawCommand& last = commands_.back();
        // Only the last command may grow: joining an older one would change the draw order, and
        // its indices would no longer be one contiguous run.
        if (last.state == state && last.clip == clip) return last;
    }
    DrawCommand& cmd = commands_.emplace_back();
    cmd.state = state;
    cmd.clip = clip;
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    return cmd;
}

void DrawList::AddTriangles(std::span<const DrawVertex> vertices, std::span<const uint32_t> indices,
                            const DrawState& state) {
    const size_t triangleIndices = indices.size() - indices.size() % 3;
    // A triangle naming a vertex that does not exist is dropped whole rather than drawn wrong.
    auto valid = [&](size_t i) {
        return indices[i] < vertices.size() && indices[i + 1] < vertices.size() &&
               indices[i + 2] < vertices.size();
    };
    bool anyValid = false;
    for (size_t i = 0; i < triangleIndices && !anyValid; i += 3) anyValid = valid(i);
    // Leaves before anything is appended, so a call without a valid triangle adds neither stray
    // vertices nor an empty command.
    if (!anyValid) return;

    // Must be read before the insert. With 8 vertices already stored, the caller's index 2 becomes
    // 10.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Has to come before the indices are pushed, because a new command takes the current index
    // count as its firstIndex.
    DrawCommand& cmd = CommandFor(state);
    for (size_t i = 0; i < triangleIndices; i += 3) {
        if (!valid(i)) continue;
        for (size_t k = 0; k < 3; ++k) indices_.push_back(base + indices[i + k]);
        cmd.indexCount += 3;
    }
}

void DrawList::AddQuad(const std::array<DrawVertex, 4>& corners, const DrawState& state) {
    static constexpr uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(corners, kQuadIndices, state);
}

void DrawList::AddSolidRect(const Rect& rect, Color color) {
    AddQuad(RectCorners({}, rect, {}, color), {});
}

void DrawList::AddSprite(const Affine2D& localToTarget, const Sprite& sprite, Color tint, DrawEffect effect,
                         TextureFilter filter) {
    if (!sprite.texture) return;
    const Vec2 size = sprite.worldSize();
    // A 2 x 4 sprite with pivot (0.5, 0) starts at (-1, 0), which puts the origin at the middle of
    // its bottom edge.
    const Rect local{-sprite.pivot.x * size.x, -sprite.pivot.y * size.y, size.x, size.y};
    AddQuad(RectCorners(localToTarget, local, SpriteUv(sprite), tint), {sprite.texture, effect, filter});
}

void DrawList::AddImage(const Rect& rect, const Sprite* sprite, Color tint, DrawEffect effect) {
    AddImage({}, rect, sprite, tint, effect);
}

void DrawList::AddImage(const Affine2D& localToTarget, const Rect& localRect, const Sprite* sprite,
                        Color tint, DrawEffect effect) {
    DrawState state;
    state.effect = effect;
    UvRect uv;
    if (sprite && sprite->texture) {
        state.texture = sprite->texture;
        uv = SpriteUv(*sprite);
    }
    AddQuad(RectCorners(localToTarget, localRect, uv, tint), state);
}

void DrawList::AddText(const TextQuad& text, Color color) {
    if (!text.texture) return;
    AddQuad(RectCorners({}, text.rect, {}, color), {text.texture, {}, TextureFilter::Nearest});
}

}  // namespace engine
