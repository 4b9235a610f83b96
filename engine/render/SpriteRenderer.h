// Draws one sprite in the world at its object's transform: the sprite's pivot sits at the object's
// position, its size is the sprite's pixels / pixelsPerUnit scaled by the transform, and flipX /
// flipY mirror it about the pivot. Tinted by `color` and its material.
#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public ComponentT<SpriteRenderer, Renderer> {
  public:
    SpritePtr sprite;
    bool flipX = false;
    bool flipY = false;

    // The sprite's axis-aligned bounds in the world; empty, at the object's position, without a sprite.
    Rect bounds() const;

    bool LocalBounds(Rect& out) override;
    void Draw(const WorldDrawContext& context) override;

  private:
    bool SpriteRect(Rect& out) const;  // flips included
};

}  // namespace engine
