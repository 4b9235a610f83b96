#include "engine/backend/sdl/RunSdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/Runtime.h"
#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/SdlGpuDevice.h"
#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/backend/sdl/SdlSurfaceDevice.h"
#include "engine/backend/sdl/SdlSystemServices.h"
#include "engine/backend/sdl/SdlTextInput.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/WindowDrawing.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/StillFrame.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

class WallClock {
  public:
    WallClock()
        : start_(SDL_GetPerformanceCounter()),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double Now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

    // Sleeps the whole wait: a sleep that overshoots a little costs a fraction of a frame, while
    // spinning for precision would keep a core busy on every frame.
    void WaitFor(double seconds) const {
        if (seconds <= 0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }

  private:
    Uint64 start_;
    double frequency_;
};

// A still screen is presented again after this long anyway, in case a compositor dropped it.
constexpr double kStillRefreshSeconds = 1.0;

// Draws in the frame's render stage. The World keeps its systems for good, so the stage holds only
// a weak reference: once the window is gone it draws nothing. A frame that draws exactly what the
// last one drew is neither drawn nor presented again; one that differs only in places draws only
// those places again over the kept frame.
struct FrameDrawer {
    RenderDevice& device;
    SdlWindow& window;
    DrawSceneFn drawScene;
    ClearColorFn clearColor;
    DrawList list;
    StillFrame still;
    double now = 0;
    double lastPresent = -1e9;
    Color lastClear = Color::Black();
    bool drawn = false;

    void Draw() {
        if (window.obscured()) return;
        const int w = Screen::width(), h = Screen::height();
        list.Clear();
        if (drawScene) drawScene(list, w, h);
        const Color clear = clearColor ? clearColor() : Color::Black();
        if (clear != lastClear) still.Invalidate();
        lastClear = clear;
        std::optional<std::vector<Rect>> damaged;
        if (const DrawList* before = still.previous()) damaged = DamagedAreas(*before, list, w, h);
        if (still.Same(list) && now - lastPresent < kStillRefreshSeconds) return;
        const bool partial = damaged && !damaged->empty() && device.BeginPartialFrame(w, h, clear, *damaged);
        if (!partial) device.BeginFrame(w, h, clear);
        device.Submit(list);
        device.EndFrame();
        drawn = true;
        lastPresent = now;
    }
};

// The pace of the window: the configured rate, else the display's when presents wait for vsync.
int PacedRate(bool vsync, SDL_Window* window) {
    if (Application::targetFrameRate() > 0) return Application::targetFrameRate();
    if (!vsync) return 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// Applies one batch of events' signals: focus settles on the last one, so that the flicker of a
// window being set up (or any change undone within one frame) never reaches the game.
// True when any event arrived (the screen may have to be drawn again).
bool ApplySignals(Runtime& runtime, SdlWindow& window, SdlInputMapper& mapper, bool& foreground) {
    Input& input = runtime.world().input();
    bool wanted = foreground;
    bool any = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        any = true;
        switch (mapper.Handle(event, input)) {
            case WindowSignal::Quit:
                runtime.RequestQuit();
                break;
            case WindowSignal::Background:
                wanted = false;
                break;
            case WindowSignal::Foreground:
                wanted = true;
                break;
            case WindowSignal::ToggleFullscreen:
                window.ToggleFullscreen();
                break;
            case WindowSignal::None:
                break;
        }
    }
    if (wanted == foreground) return any;
    foreground = wanted;
    log::Info(wanted ? "WINDOW: back in the foreground" : "WINDOW: in the background");
    runtime.SetForeground(wanted);
    return any;
}

// The packaged image the configuration names ("app.icon"); a missing one leaves SDL's default.
void SetWindowIcon(SdlWindow& window, const std::string& path) {
    if (path.empty()) return;
    const std::shared_ptr<Texture> icon = Resources::Instance().LoadTexture(path);
    if (!icon || !window.SetIcon(*icon))
        log::Info("WINDOW: no window icon (" + path + " is not a packaged image)");
}

// The window's way of drawing, from "display.renderer" and what the system has.
WindowDrawing ChosenDrawing(const Runtime& runtime) {
    const std::string setting = runtime.config().GetString("display.renderer", "auto");
    bool unknown = false;
    const WindowDrawing drawing = ChooseWindowDrawing(setting, GpuDevicePresent(), &unknown);
    if (unknown)
        log::Warning("WINDOW: display.renderer \"" + setting + "\" is not gpu, software or auto; using " +
                     WindowDrawingName(drawing));
    return drawing;
}

// The device that draws the window's frames, and how a drawn frame is shown.
struct WindowOutput {
    std::unique_ptr<SdlGpuDevice> gpu;
    std::unique_ptr<SdlSurfaceDevice> surface;

    RenderDevice& device() { return gpu ? static_cast<RenderDevice&>(*gpu) : *surface; }
    void Present(SdlWindow& window) {
        if (surface)
            surface->Present();
        else
            window.Present();
    }
};

WindowOutput MakeOutput(SdlWindow& window) {
    WindowOutput out;
    const auto reload = [](const Texture& texture) {
        std::shared_ptr<Texture> again = Resources::Instance().DecodeTextureAgain(texture.name);
        return again ? std::move(again->rgba) : std::vector<uint8_t>{};
    };
    if (window.renderer()) {
        out.gpu = std::make_unique<SdlGpuDevice>(window.renderer());
        out.gpu->textures().SetPixelReloader(reload);
    } else {
        // Two threads: a window's frame is small, and each extra thread adds hand-offs.
        out.surface =
            std::make_unique<SdlSurfaceDevice>(window.window(), SoftwareRendererOptions{.threads = 2});
        out.surface->renderer().SetPixelReloader(reload);
    }
    return out;
}

// A window drawn on its surface gets mouse positions in window coordinates: map them through
// where the frame shows.
void FollowViewport(SdlWindow& window, SdlInputMapper& mapper) {
    if (window.renderer()) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window.window(), &w, &h);
    mapper.SetWindowViewport(FitFrame(Screen::width(), Screen::height(), w, h), w, h);
}

}  // namespace

int RunSdlWindow(Runtime& runtime, DrawSceneFn drawScene, ClearColorFn clearColor) {
    SdlWindowOptions options;
    options.frameWidth = Screen::width();
    options.frameHeight = Screen::height();
    options.fullscreen = runtime.options().fullscreen;
    options.vsync = runtime.config().GetBool("display.vsync", false);
    options.appId = Application::identifier();
    options.drawing = ChosenDrawing(runtime);
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(options, &error);
    if (!window) {
        log::Error("WINDOW: " + error + "; without a display, run with --headless");
        return 1;
    }

    SetWindowIcon(*window, runtime.config().GetString("app.icon"));
    WindowOutput output = MakeOutput(*window);
    SdlInputMapper mapper(options.frameWidth, options.frameHeight);
    SdlTextInput textInput;
    auto drawer = std::make_shared<FrameDrawer>(FrameDrawer{output.device(),
                                                            *window,
                                                            std::move(drawScene),
                                                            std::move(clearColor),
                                                            {},
                                                            {},
                                                            0,
                                                            -1e9,
                                                            Color::Black(),
                                                            false});
    runtime.world().AddSystem(FrameStage::Render, [weak = std::weak_ptr<FrameDrawer>(drawer)](World&) {
        if (auto d = weak.lock()) d->Draw();
    });
    const SdlSystemServices system;

    const WallClock clock;
    FramePacer pacer;
    bool foreground = true;
    const double started = clock.Now();
    double last = started;
    long frames = 0, presents = 0;
    while (!runtime.quitRequested()) {
        pacer.SetTargetRate(PacedRate(options.vsync, window->window()));
        clock.WaitFor(pacer.WaitTime(clock.Now()));
        const double now = clock.Now();
        pacer.FrameStarted(now);

        mapper.SetLogicalSize(Screen::width(), Screen::height());
        FollowViewport(*window, mapper);
        mapper.SetFrameTicks(SDL_GetTicks());
        if (ApplySignals(runtime, *window, mapper, foreground)) drawer->still.Invalidate();
        if (runtime.quitRequested()) break;
        textInput.Follow(runtime.world().input().textEntryWanted());

        drawer->drawn = false;
        drawer->now = now;
        runtime.Frame(ClampFrameTime(now - last));
        last = now;
        ++frames;
        if (drawer->drawn) {
            output.Present(*window);
            ++presents;
        } else if (pacer.period() <= 0) {
            SDL_Delay(10);  // nothing presented and unpaced: do not spin
        }
    }
    const double seconds = clock.Now() - started;
    char summary[128];
    std::snprintf(summary, sizeof summary,
                  "WINDOW: closed after %ld frames in %.1f s (%.1f per second), %ld presented", frames,
                  seconds, seconds > 0 ? frames / seconds : 0.0, presents);
    log::Notice(summary);
    return 0;
}

}  // namespace engine
