// The UI half of a frame: canvases in Canvas::Sorted() order (lowest sortingOrder first, ties in the
// order they were enabled, the same order pointer hits use), each drawn depth-first in hierarchy
// order. Images are drawn simple or filled, with their sprite or as a plain colour, tinted and with
// their material's effect; texts through the TextDrawer; a Mask clips its children to its rect on
// the target (the rect's bounding box when it is rotated) and shows its own graphic only with
// showMaskGraphic. A canvas nested in another one is drawn at its own place in the canvas order,
// not inside its parent. Graphics wholly off the target or outside the clip in force are skipped.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/TextDrawer.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Image;
class World;

class UiPass {
  public:
    void Draw(World& world, DrawList& out, int width, int height);

  private:
    void Walk(GameObject& object, const Affine2D& parentToTarget, const Canvas& canvas, DrawList& out);
    void DrawGraphic(const Graphic& graphic, const Affine2D& localToTarget, const Rect& localRect,
                     DrawList& out);
    void DrawImage(const Image& image, const Affine2D& localToTarget, Rect localRect, DrawList& out);
    bool Visible(const Affine2D& localToTarget, const Rect& localRect, const DrawList& out) const;

    std::vector<Canvas*> canvases_;
    TextDrawer text_;
    Rect target_;
};

}  // namespace engine
