// The world half of a frame: walks the scene for enabled renderers of active objects, culls them by
// the camera's view, sorts them by RenderSortKey and has each draw itself, mapped from the camera's
// view to target pixels. The subtree of an enabled Canvas is left to the UI pass. Its lists are
// kept between frames, so a steady scene allocates nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSortKey.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;
class World;

class WorldPass {
  public:
    void Draw(World& world, const Camera& camera, DrawList& out, int width, int height);

    // Camera view (world units) to target pixels, origin bottom-left.
    static Affine2D ViewToTarget(const Rect& view, int width, int height);

  private:
    struct Item {
        Renderer* renderer;
        Affine2D localToWorld;
        RenderSortKey key;
    };

    void Collect(GameObject& object, const Affine2D& parentToWorld, RenderSortKey groups);

    std::vector<Item> items_;
    std::vector<uint32_t> order_;
    uint32_t walkIndex_ = 0;
};

}  // namespace engine
