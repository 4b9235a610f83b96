// Offscreen drawing for headless runs: a SoftwareRenderer at the Screen size and a SceneRenderer.
// Frames are drawn only when asked for (a screenshot), never every frame, so headless sessions stay
// fast; what is drawn is the World as it stands between frames.
//
// Install adds the driver command
//   {"cmd":"screenshot","file":F} -> {"ok":true,"file":F,"width":W,"height":H}
// and answers ok:false naming the file when it cannot be written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"

namespace engine {

class Driver;
class Runtime;
class World;

class HeadlessRendering {
  public:
    explicit HeadlessRendering(SoftwareRendererOptions options = {});

    // Draws the World now, at the Screen size.
    void RenderFrame(World& world);
    // The last drawn frame as RGBA8, top row first; false before any frame.
    bool ReadPixels(std::vector<uint8_t>& rgba) const;
    int width() const { return renderer_.frameWidth(); }
    int height() const { return renderer_.frameHeight(); }

    // Draws the World and writes it as a PNG; false (with a log line) when the file cannot be written.
    bool WriteScreenshot(World& world, const std::string& file);

    // Adds the "screenshot" command to `driver` (when given), drawing `runtime`'s World. This object
    // must outlive the driver.
    void Install(Runtime& runtime, Driver* driver);

  private:
    SoftwareRenderer renderer_;
    SceneRenderer scene_;
    DrawList list_;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
