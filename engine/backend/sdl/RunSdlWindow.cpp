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
#include "engine/backend/sdl/SdlSystemServices.h"
#include "engine/backend/sdl/SdlTextInput.h"
#include "engine/backend/sdl/SdlWindow.h"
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
    SdlGpuDevice& device;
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

}  // namespace

int RunSdlWindow(Runtime& runtime, DrawSceneFn drawScene, ClearColorFn clearColor) {
    SdlWindowOptions options;
    options.frameWidth = Screen::width();
    options.frameHeight = Screen::height();
    options.fullscreen = runtime.options().fullscreen;
    options.vsync = runtime.config().GetBool("display.vsync", false);
    options.appId = Application::identifier();
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(options, &error);
    if (!window) {
        log::Error("WINDOW: " + error + "; without a display, run with --headless");
        return 1;
    }

    SetWindowIcon(*window, runtime.config().GetString("app.icon"));
    SdlGpuDevice device(window->renderer());
    device.textures().SetPixelReloader([](const Texture& texture) {
        std::shared_ptr<Texture> again = Resources::Instance().DecodeTextureAgain(texture.name);
        return again ? std::move(again->rgba) : std::vector<uint8_t>{};
    });
    SdlInputMapper mapper(options.frameWidth, options.frameHeight);
    SdlTextInput textInput;
    auto drawer = std::make_shared<FrameDrawer>(FrameDrawer{device,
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
            window->Present();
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
