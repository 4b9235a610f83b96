// Base of everything the world pass of the SceneRenderer draws (sprites, skeletons, tile maps): a
// sorting order, a tint and a material shared with other renderers until this one asks for its own.
// Each frame, for an enabled renderer of an active object, the scene renderer asks for its local
// bounds (to cull it against the camera) and then, if it is seen, has it draw itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawEffect.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

namespace engine {

struct WorldDrawContext {
    DrawList& list;
    Affine2D localToTarget;  // the renderer's object space to target pixels
    Rect target;             // the target in pixels, for renderers that cull their own parts
};

class Renderer : public Component {
  public:
    int sortingOrder = 0;
    Color color = Color::White();
    MaterialPtr sharedMaterial;  // the template field "material"

    Renderer() = default;
    // A copy shares the material in use; it makes its own only when it asks for it.
    Renderer(const Renderer& o);

    // This renderer's own material: on the first call (or after sharedMaterial was replaced) a copy
    // of the shared one (or a default material) that then becomes the shared one, so that changing
    // "_FillPhase" on it touches no other renderer.
    Material& material();

    // What the material asks for, ready for drawing.
    Color drawTint() const;
    DrawEffect drawEffect() const;

    // Bounds, in the object's local space, of what Draw would draw; false when there is nothing.
    // May bring the drawing data up to date (it is called once per frame, before Draw).
    virtual bool LocalBounds(Rect& out) = 0;
    virtual void Draw(const WorldDrawContext& context) = 0;

  private:
    MaterialPtr ownMaterial_;
};

// The axis-aligned bounds of a local rect placed by `m`.
Rect TransformedBounds(const Affine2D& m, const Rect& local);

}  // namespace engine
