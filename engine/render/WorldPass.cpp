/*
 * Draws the world's renderers in sorted order for one camera. Collect walks the object tree and
 * records each enabled renderer with its transform and sort key; Draw then culls those items
 * against the view, sorts the survivors and maps them to target pixels. walkIndex_ grows through
 * the walk, so groups and renderers are numbered in tree order.
 */
#include "engine/render/WorldPass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"

namespace engine {

// A view starting at x = -8 and 16 wide on an 800-pixel target has scale 50 and offset 400, so
// world x 0 lands on pixel 400. An empty view gets scale 0 instead of a division by zero.
Affine2D WorldPass::ViewToTarget(const Rect& view, int width, int height) {
    const float sx = view.w > 0 ? width / view.w : 0, sy = view.h > 0 ? height / view.h : 0;
    return {sx, 0, 0, sy, -view.x * sx, -view.y * sy};
}

// `groups` is passed by value, so a group pushed here reaches this object's renderers and its
// descendants but not its siblings.
void WorldPass::Collect(GameObject& object, const Affine2D& parentToWorld, RenderSortKey groups) {
    if (!object.activeInHierarchy()) return;
    // A canvas's subtree is placed in canvas units and belongs to the UI pass.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) return;
    const Affine2D localToWorld = parentToWorld * object.transform().localMatrix();
    // Groups are pushed in a pass of their own, so a renderer listed before its object's
    // SortingGroup still sorts inside it.
    for (size_t i = 0; i < object.componentCount(); ++i) {
        Component* c = object.component(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* group = dynamic_cast<SortingGroup*>(c)) groups.PushGroup(group->sortingOrder, walkIndex_++);
    }
    for (size_t i = 0; i < object.componentCount(); ++i) {
        auto* r = dynamic_cast<Renderer*>(object.component(i));
        if (r && r->isActiveAndEnabled())
            items_.push_back({r, localToWorld, groups.WithRenderer(r->sortingOrder, walkIndex_++)});
    }
    for (size_t i = 0; i < object.childCount(); ++i) Collect(*object.child(i), localToWorld, groups);
}

void WorldPass::Draw(World& world, const Camera& camera, DrawList& out, int width, int height) {
    items_.clear();
    walkIndex_ = 0;
    for (const auto& root : world.roots()) Collect(*root, Affine2D{}, RenderSortKey{});

    const Rect view = camera.worldViewRect();
    order_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        Rect local;
        if (!items_[i].renderer->LocalBounds(local)) continue;
        if (TransformedBounds(items_[i].localToWorld, local).Overlaps(view)) order_.push_back(i);
    }
    // Sorts indices, so the larger items stay where they are.
    std::sort(order_.begin(), order_.end(),
              [this](uint32_t a, uint32_t b) { return items_[a].key < items_[b].key; });

    const Affine2D viewToTarget = ViewToTarget(view, width, height);
    const Rect target{0, 0, static_cast<float>(width), static_cast<float>(height)};
    for (uint32_t i : order_) {
        const Item& item = items_[i];
        item.renderer->Draw({out, viewToTarget * item.localToWorld, target});
    }
}

}  // namespace engine
