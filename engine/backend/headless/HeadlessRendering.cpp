/*
 * Draws a World into memory on request and saves the result as a PNG. RenderFrame has the scene
 * renderer fill a draw list, which the software renderer then draws; WriteScreenshot runs that
 * first, reads the pixels back and encodes them. Install offers this as a driver command that
 * reports bad arguments and failed writes by throwing.
 */
#include "engine/backend/headless/HeadlessRendering.h"

#include <stdexcept>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngWriter.h"

namespace engine {

HeadlessRendering::HeadlessRendering(SoftwareRendererOptions options) : renderer_(options) {}

void HeadlessRendering::RenderFrame(World& world) {
    const int w = Screen::width(), h = Screen::height();
    scene_.Render(world, list_, w, h);
    renderer_.BeginFrame(w, h, scene_.clearColor(world));
    renderer_.Submit(list_);
    renderer_.EndFrame();
}

bool HeadlessRendering::ReadPixels(std::vector<uint8_t>& rgba) const {
    return renderer_.ReadPixels(rgba);
}

bool HeadlessRendering::WriteScreenshot(World& world, const std::string& file) {
    RenderFrame(world);
    if (!renderer_.ReadPixels(pixels_)) {
        log::Error("RENDER: nothing to write to '" + file + "': the frame is empty");
        return false;
    }
    // The size comes from the renderer's frame rather than from Screen, so it belongs to the
    // pixels just read.
    return WritePng(file, width(), height(), pixels_);
}

void HeadlessRendering::Install(Runtime& runtime, Driver* driver) {
    if (!driver) return;
    // The handler holds this object and the runtime by reference, so the runtime too must live as
    // long as the command can be called.
    driver->AddCommand("screenshot", [this, &runtime](const nlohmann::json& command) {
        const auto file = command.find("file");
        if (file == command.end() || !file->is_string() || file->get<std::string>().empty())
            throw std::runtime_error("screenshot needs \"file\": the PNG path to write");
        const std::string path = file->get<std::string>();
        if (!WriteScreenshot(runtime.world(), path))
            throw std::runtime_error("cannot write screenshot '" + path + "'");
        return nlohmann::json{{"file", path}, {"width", width()}, {"height", height()}};
    });
}

}  // namespace engine
