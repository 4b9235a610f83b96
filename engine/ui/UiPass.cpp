/*
 * Turns the canvases of a world into entries on a DrawList. Draw sorts the canvases and works out
 * each one's canvas-to-target transform, Walk carries the transform down the hierarchy and opens
 * and closes mask clips, and DrawGraphic passes on images and texts that Visible finds on the
 * target and inside the current clip. Draw refills canvases_ and target_ at its start, and Visible
 * reads target_, so Walk depends on being called from Draw.
 */
#include "engine/ui/UiPass.h"

#include <algorithm>

#include "engine/core/ComponentList.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/render/ImageFill.h"
#include "engine/render/MaterialEffect.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Maps the image's fill settings to the renderer's. Linear fills start from the right or top for
// origin 1 and from the left or bottom for any other value.
ImageFill FillOf(const Image& image) {
    ImageFill fill;
    fill.amount = image.fillAmount;
    fill.clockwise = image.fillClockwise;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            fill.method = FillMethod::Horizontal;
            fill.origin = image.fillOrigin == 1 ? FillOrigin::Right : FillOrigin::Left;
            break;
        case Image::FillMethod::Vertical:
            fill.method = FillMethod::Vertical;
            fill.origin = image.fillOrigin == 1 ? FillOrigin::Top : FillOrigin::Bottom;
            break;
        case Image::FillMethod::Radial360: {
            static constexpr FillOrigin kRadial[4] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top,
                                                      FillOrigin::Left};
            fill.method = FillMethod::Radial360;
            // The clamp keeps the index inside the table: an origin of 7 reads entry 3, Left.
            fill.origin = kRadial[std::clamp(image.fillOrigin, 0, 3)];
            break;
        }
    }
    return fill;
}

// The sprite's aspect fitted inside the rect, centred.
Rect PreserveAspect(const Rect& rect, const Sprite& sprite) {
    // An empty sprite or rect has no usable aspect and could lead to a division by zero.
    if (sprite.rect.w <= 0 || sprite.rect.h <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    const float aspect = sprite.rect.w / sprite.rect.h;
    Rect r = rect;
    // A square sprite in a 200 by 100 rect compares 2 > 1, so the width shrinks to 100 and x moves
    // by 50.
    if (rect.w / rect.h > aspect) {
        r.w = rect.h * aspect;
        r.x += (rect.w - r.w) * 0.5f;
    } else {
        r.h = rect.w / aspect;
        r.y += (rect.h - r.h) * 0.5f;
    }
    return r;
}

}  // namespace

void UiPass::Draw(World& world, DrawList& out, int width, int height) {
    canvases_ = ComponentList<Canvas>::Of(&world);
    std::stable_sort(canvases_.begin(), canvases_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    target_ = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    text_.BeginFrame();
    // At least 1, because both sizes are divisors below.
    const float screenW = static_cast<float>(std::max(1, Screen::width()));
    const float screenH = static_cast<float>(std::max(1, Screen::height()));
    for (Canvas* canvas : canvases_) {
        GameObject& root = *canvas->gameObject();
        if (!root.activeInHierarchy()) continue;
        canvas->ApplyScreen();
        const float s = canvas->scaleFactor();
        // The canvas scale gives screen pixels and the ratio takes those to the target: scale 2 on
        // a 1080-wide screen with a 540-wide target gives 2 * 540 / 1080 = 1.
        const Affine2D canvasToTarget{s * width / screenW, 0, 0, s * height / screenH, 0, 0};
        const GameObject* parent = root.parent();
        // Walk multiplies in the root's own matrix, so it has to start from the parent's
        // transform.
        const Affine2D parentToCanvas = parent ? parent->transform().localToWorld() : Affine2D{};
        Walk(root, canvasToTarget * parentToCanvas, *canvas, out);
    }
}

void UiPass::Walk(GameObject& object, const Affine2D& parentToTarget, const Canvas& canvas, DrawList& out) {
    if (!object.activeInHierarchy()) return;
    // One look at each component: few enough graphics for a small array, a mask, a nested canvas.
    constexpr int kMaxGraphics = 4;
    const Graphic* graphics[kMaxGraphics];
    int graphicCount = 0;
    const Mask* mask = nullptr;
    for (size_t i = 0; i < object.componentCount(); ++i) {
        const Component* c = object.component(i);
        if (!c->isActiveAndEnabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c)) {
            // Enabled graphics past the fourth are not drawn.
            if (graphicCount < kMaxGraphics) graphics[graphicCount++] = g;
        } else if (auto* m = dynamic_cast<const Mask*>(c)) {
            mask = m;
        } else if (c != &canvas && dynamic_cast<const Canvas*>(c)) {
            // Nothing of this object has been drawn yet, so its whole subtree is left to the
            // nested canvas's own turn in Draw.
            return;  // drawn at its own place in the canvas order
        }
    }

    const Affine2D localToTarget = parentToTarget * object.transform().localMatrix();
    const RectTransform* rect = object.transform().rect();
    if (!rect) mask = nullptr;
    const Rect localRect = rect ? rect->rect() : Rect{};
    if (rect && (!mask || mask->showMaskGraphic))
        for (int i = 0; i < graphicCount; ++i) DrawGraphic(*graphics[i], localToTarget, localRect, out);
    // Pushed after the object's own graphics, so its mask does not cut those, and popped after the
    // children; a return in between would leave the clip in force for the siblings.
    if (mask) out.PushClip(TransformedBounds(localToTarget, localRect));
    for (size_t i = 0; i < object.childCount(); ++i) Walk(*object.child(i), localToTarget, canvas, out);
    if (mask) out.PopClip();
}

void UiPass::DrawGraphic(const Graphic& graphic, const Affine2D& localToTarget, const Rect& localRect,
                         DrawList& out) {
    if (auto* image = dynamic_cast<const Image*>(&graphic))
        DrawImage(*image, localToTarget, localRect, out);
    else if (auto* text = dynamic_cast<const Text*>(&graphic); text && Visible(localToTarget, localRect, out))
        text_.Draw(*text, localToTarget, localRect, out);
}

bool UiPass::Visible(const Affine2D& localToTarget, const Rect& localRect, const DrawList& out) const {
    const Rect bounds = TransformedBounds(localToTarget, localRect);
    const std::optional<Rect> clip = out.currentClip();
    return bounds.Overlaps(target_) && (!clip || bounds.Overlaps(*clip));
}

void UiPass::DrawImage(const Image& image, const Affine2D& localToTarget, Rect localRect, DrawList& out) {
    const Color tint = TintOf(image.color, image.material.get());
    if (tint.a <= 0) return;
    // A sprite without a texture counts as none, and the rect then keeps its full size even with
    // preserveAspect.
    const Sprite* sprite = image.sprite && image.sprite->texture ? image.sprite.get() : nullptr;
    // Fitted before the visibility test, so an image is skipped when only the empty margin of its
    // rect would be on the target.
    if (image.preserveAspect && sprite) localRect = PreserveAspect(localRect, *sprite);
    if (!Visible(localToTarget, localRect, out)) return;
    const DrawEffect effect = EffectOf(image.material.get());
    if (image.type == Image::Type::Filled)
        AddFilledImage(out, localToTarget, localRect, sprite, tint, FillOf(image), effect);
    else
        out.AddImage(localToTarget, localRect, sprite, tint, effect);
}

}  // namespace engine
