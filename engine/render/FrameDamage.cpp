/*
 * Compares two draw lists and returns the rectangles to draw again. Equal commands are trimmed
 * from the front, then from the back; each one left between adds its padded bounds, cut to the
 * frame. Merge then joins the rectangles, and the limits decide whether they collapse into one or
 * the whole frame is redrawn.
 */
#include "engine/render/FrameDamage.h"

#include <algorithm>

namespace engine {
namespace {

// Compares the vertices that the indices lead to, not the index values, because a command inserted
// earlier shifts the indices of those after it.
bool SameCommand(const DrawList& a, const DrawCommand& ca, const DrawList& b, const DrawCommand& cb) {
    if (!(ca.state == cb.state) || ca.clip != cb.clip || ca.indexCount != cb.indexCount) return false;
    for (uint32_t i = 0; i < ca.indexCount; ++i) {
        const uint32_t ia = a.indices()[ca.firstIndex + i], ib = b.indices()[cb.firstIndex + i];
        if (ia >= a.vertices().size() || ib >= b.vertices().size()) return false;
        if (!(a.vertices()[ia] == b.vertices()[ib])) return false;
    }
    return true;
}

bool Empty(const Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Merges overlapping or touching areas until none touch.
void Merge(std::vector<Rect>& areas) {
    // Each pass that merges removes one rectangle, so the loop must end. The scan restarts because
    // a grown rectangle may now reach ones it missed before.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas.size() && !merged; ++i)
            for (size_t j = i + 1; j < areas.size(); ++j)
                if (areas[i].Overlaps(areas[j])) {
                    areas[i] = Union(areas[i], areas[j]);
                    areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
}

}  // namespace

Rect CommandBounds(const DrawList& list, const DrawCommand& command) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (uint32_t i = 0; i < command.indexCount; ++i) {
        const size_t index = static_cast<size_t>(command.firstIndex) + i;
        if (index >= list.indices().size() || list.indices()[index] >= list.vertices().size()) continue;
        const Vec2 p = list.vertices()[list.indices()[index]].position;
        // The first vertex sets the box; starting from zeros would stretch it to the origin.
        x0 = any ? std::min(x0, p.x) : p.x;
        y0 = any ? std::min(y0, p.y) : p.y;
        x1 = any ? std::max(x1, p.x) : p.x;
        y1 = any ? std::max(y1, p.y) : p.y;
        any = true;
    }
    if (!any) return {};
    const Rect bounds{x0, y0, x1 - x0, y1 - y0};
    return command.clip ? Rect::Intersect(bounds, *command.clip) : bounds;
}

std::optional<std::vector<Rect>> DamagedAreas(const DrawList& before, const DrawList& after, int width,
                                              int height, const FrameDamageLimits& limits) {
    const auto& a = before.commands();
    const auto& b = after.commands();
    size_t head = 0;
    while (head < a.size() && head < b.size() && SameCommand(before, a[head], after, b[head])) ++head;
    // The tail stops where the head ended, so no command is matched twice. From A B C to A X B C,
    // head is 1 and tail is 2, which leaves only X.
    size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           SameCommand(before, a[a.size() - 1 - tail], after, b[b.size() - 1 - tail]))
        ++tail;

    const Rect frame{0, 0, static_cast<float>(width), static_cast<float>(height)};
    std::vector<Rect> areas;
    auto damage = [&](const DrawList& list, const DrawCommand& command) {
        Rect r = CommandBounds(list, command);
        // Tested before widening, or a command clipped away entirely would still gain an area from
        // the margin.
        if (Empty(r)) return;
        r = Rect::Intersect(
            {r.x - limits.margin, r.y - limits.margin, r.w + 2 * limits.margin, r.h + 2 * limits.margin},
            frame);
        if (!Empty(r)) areas.push_back(r);
    };
    // Old places need redrawing to uncover what lay beneath, new places to show what is there now.
    for (size_t i = head; i < a.size() - tail; ++i) damage(before, a[i]);
    for (size_t i = head; i < b.size() - tail; ++i) damage(after, b[i]);

    Merge(areas);
    if (areas.size() > limits.maxAreas) {
        Rect all = areas.front();
        for (const Rect& r : areas) all = Union(all, r);
        areas.assign(1, all);
    }
    float covered = 0;
    for (const Rect& r : areas) covered += r.w * r.h;
    // On a 100 x 100 frame with a share of 0.6 the limit is 6000 pixels: one 80 x 80 area covers
    // 6400 and gives nullopt.
    if (covered > limits.maxFrameShare * frame.w * frame.h) return std::nullopt;
    return areas;
}

}  // namespace engine
