#include "engine/backend/sdl/SdlWindow.h"

#include <cstdlib>

#include "engine/backend/sdl/WindowLayout.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

WindowSize OpeningSize(const SdlWindowOptions& options) {
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    return InitialWindowSize(options.frameWidth, options.frameHeight, usable.w, usable.h);
}

void LogOpened(const SdlWindowOptions& options, const std::string& driver, WindowSize size, int outW,
               int outH, const std::string& renderer, bool accelerated) {
    log::Notice("WINDOW: " + driver + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                " (" + std::to_string(outW) + "x" + std::to_string(outH) + " pixels) showing " +
                std::to_string(options.frameWidth) + "x" + std::to_string(options.frameHeight) +
                ", renderer " + renderer + (accelerated ? " (accelerated)" : " (software)") +
                (options.vsync ? ", vsync" : "") + (options.fullscreen ? ", fullscreen" : ""));
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowOptions& options, std::string* error) {
    auto fail = [error](const std::string& what) {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // The window class the desktop matches to the desktop entry of that name. SDL reads these from
    // the environment when video starts; a value the player set is kept.
    if (!options.appId.empty()) {
        setenv("SDL_VIDEO_X11_WMCLASS", options.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.appId.c_str(), 0);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
    w->videoUp_ = true;
    // Without a display SDL may fall back to a driver that shows nothing; a window nobody can see
    // is refused unless that driver was asked for by name (SDL_VIDEODRIVER, as the tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        SDL_SetError("no display (SDL found only its '%s' video driver)", driver.c_str());
        return fail("no window");
    }

    const WindowSize size = OpeningSize(options);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  size.width, size.height, flags);
    if (!w->window_) return fail("could not open a window");
    SDL_SetWindowMinimumSize(w->window_, 120, 200);

    if (options.drawing == WindowDrawing::Software) {
        // The surface is written by the CPU and shown as it is (XShm on X11); without this hint SDL
        // would put a GL renderer under it, which is what drawing in software avoids.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        if (SDL_GetWindowSurface(w->window_)) {
            w->rendererName_ = "engine software";
            int outW = 0, outH = 0;
            SDL_GetWindowSizeInPixels(w->window_, &outW, &outH);
            LogOpened(options, driver, size, outW, outH, w->rendererName_, false);
            return w;
        }
        // Some video drivers (Wayland's) offer no surface of their own: draw through a renderer.
        log::Warning(std::string("WINDOW: no window surface to draw on (") + SDL_GetError() +
                     "), drawing through SDL_Renderer");
    }

    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!w->renderer_) {
        log::Warning(std::string("WINDOW: no accelerated renderer (") + SDL_GetError() +
                     "), drawing in software");
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!w->renderer_) return fail("could not create a renderer");

    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0) {
        w->rendererName_ = info.name;
        w->accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    }
    SDL_RenderSetLogicalSize(w->renderer_, options.frameWidth, options.frameHeight);
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(w->renderer_, &outW, &outH);
    LogOpened(options, driver, size, outW, outH, w->rendererName_, w->accelerated_);
    return w;
}

SdlWindow::~SdlWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoUp_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlWindow::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::SetIcon(const Texture& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() != static_cast<size_t>(icon.width) * icon.height * 4)
        return false;
    // SDL only reads the pixels while setting the icon, so the surface may borrow them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height,
                                           32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
    return true;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlWindow::ToggleFullscreen() {
    const bool wanted = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning(std::string("WINDOW: cannot switch fullscreen ") + (wanted ? "on" : "off") + " (" +
                     SDL_GetError() + ")");
        return fullscreen();
    }
    log::Info(wanted ? "WINDOW: fullscreen" : "WINDOW: windowed");
    return wanted;
}

bool SdlWindow::obscured() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

}  // namespace engine
