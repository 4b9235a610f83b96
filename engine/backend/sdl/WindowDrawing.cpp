/*
 * Chooses GPU or software drawing: an explicit setting wins, and otherwise the result of a device
 * search decides.
 */
#include "engine/backend/sdl/WindowDrawing.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine {

WindowDrawing ChooseWindowDrawing(std::string_view setting, bool gpuPresent, bool* unknown) {
    if (unknown) *unknown = false;
    if (setting == "gpu") return WindowDrawing::Gpu;
    if (setting == "software") return WindowDrawing::Software;
    if (unknown && !setting.empty() && setting != "auto") *unknown = true;
    return gpuPresent ? WindowDrawing::Gpu : WindowDrawing::Software;
}

bool GpuDevicePresent() {
#if defined(__linux__) && !defined(__ANDROID__)
    const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    // Unset, empty or "0" lets the search go on; any other value, even "false", ends it.
    if (forced && *forced && std::string(forced) != "0") return false;
    std::error_code error;
    if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
    // The prefix accepts renderD128 but not card0. Passing an error code makes a missing directory
    // an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

const char* WindowDrawingName(WindowDrawing drawing) {
    return drawing == WindowDrawing::Gpu ? "gpu" : "software";
}

}  // namespace engine
