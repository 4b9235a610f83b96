/*
 * Fills a frame's list by running the world pass through the chosen camera and then the UI pass,
 * whose draws follow the world's and so land on top.
 */
#include "engine/render/SceneRenderer.h"

#include "engine/core/ComponentList.h"
#include "engine/render/Camera.h"

namespace engine {

Camera* SceneRenderer::MainCameraOf(const World& world) {
    const std::vector<Camera*> cameras = ComponentList<Camera>::Of(&world);
    for (Camera* c : cameras)
        if (c->isMain) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

void SceneRenderer::Render(World& world, DrawList& out, int width, int height) {
    out.Clear();
    // The list is cleared before this test, so an empty target yields an empty list, not the
    // previous frame's.
    if (width <= 0 || height <= 0) return;
    if (const Camera* camera = MainCameraOf(world)) worldPass_.Draw(world, *camera, out, width, height);
    uiPass_.Draw(world, out, width, height);
}

Color SceneRenderer::clearColor(World& world) const {
    const Camera* camera = MainCameraOf(world);
    return camera ? camera->backgroundColor : Color::Black();
}

}  // namespace engine
