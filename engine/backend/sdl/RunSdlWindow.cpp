#include "engine/backend/sdl/RunSdlWindow.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/Runtime.h"
#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/SdlGpuDevice.h"
#include "engine/backend/sdl/SdlInputMapper.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

class WallClock {
  public:
    WallClock()
        : start_(SDL_GetPerformanceCounter()),
          frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}
    double Now() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

    // Sleeps most of the wait and spins the last moment, as a sleep may overshoot a little.
    void WaitFor(double seconds) const {
        if (seconds <= 0) return;
        const double deadline = Now() + seconds;
        constexpr double kSpin = 0.0003;
        if (seconds > kSpin) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - kSpin));
        while (Now() < deadline) {
        }
    }

  private:
    Uint64 start_;
    double frequency_;
};

// Draws in the frame's render stage. The World keeps its systems for good, so the stage holds only
// a weak reference: once the window is gone it draws nothing.
struct FrameDrawer {
    SdlGpuDevice& device;
    SdlWindow& window;
    DrawSceneFn drawScene;
    ClearColorFn clearColor;
    DrawList list;
    bool drawn = false;

    void Draw() {
        if (window.obscured()) return;
        const int w = Screen::width(), h = Screen::height();
        device.BeginFrame(w, h, clearColor ? clearColor() : Color::Black());
        list.Clear();
        if (drawScene) drawScene(list, w, h);
        device.Submit(list);
        device.EndFrame();
        drawn = true;
    }
};

// Applies one batch of events' signals: focus settles on the last one, so that the flicker of a
// window being set up (or any change undone within one frame) never reaches the game.
void ApplySignals(Runtime& runtime, SdlWindow& window, SdlInputMapper& mapper, bool& foreground) {
    Input& input = runtime.world().input();
    bool wanted = foreground;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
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
    if (wanted == foreground) return;
    foreground = wanted;
    log::Info(wanted ? "WINDOW: back in the foreground" : "WINDOW: in the background");
    runtime.SetForeground(wanted);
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
    SdlInputMapper mapper(options.frameWidth, options.frameHeight);
    auto drawer = std::make_shared<FrameDrawer>(
        FrameDrawer{device, *window, std::move(drawScene), std::move(clearColor), {}, false});
    runtime.world().AddSystem(FrameStage::Render, [weak = std::weak_ptr<FrameDrawer>(drawer)](World&) {
        if (auto d = weak.lock()) d->Draw();
    });
    ApplicationState& app = Application::Instance();
    app.SetSystemUrlOpening(true);

    const WallClock clock;
    FramePacer pacer;
    bool foreground = true;
    const double started = clock.Now();
    double last = started;
    long frames = 0;
    while (!runtime.quitRequested()) {
        pacer.SetTargetRate(Application::targetFrameRate());
        clock.WaitFor(pacer.WaitTime(clock.Now()));
        const double now = clock.Now();
        pacer.FrameStarted(now);

        mapper.SetLogicalSize(Screen::width(), Screen::height());
        ApplySignals(runtime, *window, mapper, foreground);
        if (runtime.quitRequested()) break;

        drawer->drawn = false;
        runtime.Frame(ClampFrameTime(now - last));
        last = now;
        ++frames;
        if (drawer->drawn)
            window->Present();
        else if (pacer.period() <= 0)
            SDL_Delay(10);  // obscured and unpaced: do not spin
    }
    const double seconds = clock.Now() - started;
    char summary[96];
    std::snprintf(summary, sizeof summary, "WINDOW: closed after %ld frames in %.1f s (%.1f per second)",
                  frames, seconds, seconds > 0 ? frames / seconds : 0.0);
    log::Notice(summary);
    app.SetSystemUrlOpening(false);
    return 0;
}

}  // namespace engine
