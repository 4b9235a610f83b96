// Turns a World into one frame's DrawList: first the world seen by the main camera (sprites,
// skeletons and tile maps in RenderSortKey order, culled by the camera's view), then the UI canvases
// above it (UiPass.h). Target pixels have the origin bottom-left; the Screen size maps onto the
// target, so a target of another size shows the same picture scaled. Its lists are reused from
// frame to frame.
#pragma once

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"
#include "engine/ui/UiPass.h"

namespace engine {

class Camera;
class World;

class SceneRenderer {
  public:
    // Clears `out` and fills it with the frame. Without a camera only the UI is drawn.
    void Render(World& world, DrawList& out, int width, int height);
    // The main camera's background, black without a camera.
    Color clearColor(World& world) const;

    // The first enabled main camera of `world`, else its first enabled camera (as Camera::main()).
    static Camera* MainCameraOf(const World& world);

  private:
    WorldPass worldPass_;
    UiPass uiPass_;
};

}  // namespace engine
