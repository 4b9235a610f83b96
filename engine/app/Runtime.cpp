/*
 * Sets up the engine's services around one world, steps that world each frame and takes the links
 * down again at the end. The constructor registers callbacks that capture this, on the world and
 * on the application singleton, and the frame's work then runs through them when the world steps.
 * Audio is the late part: it stays null until InstallAudio, so callbacks that use it test it
 * first.
 */
#include "engine/app/Runtime.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Screen.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/PackageRoots.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// `--assets DIR` replaces the package found by default; the configuration is the first thing read
// from it.
AppConfig LoadConfiguration(const LaunchOptions& options) {
    if (options.assetsDir) {
        // Checked before the roots are replaced, so a wrong folder stops the launch with a clear
        // message.
        if (!PackageRoots::HoldsPackage({*options.assetsDir}))
            throw ConfigError("--assets " + options.assetsDir->string() +
                              ": not a folder of the game's resources (no " + PackageRoots::kMarker +
                              " in it)");
        Resources::Instance().SetRoots({*options.assetsDir});
    }
    return AppConfig::Load(AppConfig::PackagedPath(), options.configFile);
}

}  // namespace

// The configuration loads in the initialiser list, so if it throws, the body has not run and no
// global pointer or listener refers to this object.
Runtime::Runtime(const LaunchOptions& options) : options_(options), config_(LoadConfiguration(options)) {
    current_ = this;
    world_.MakeCurrent();
    TweenManager::SetCurrent(&tweens_);
    // Without a given seed a fixed one is used, so runs start from the same random sequence.
    Random::Seed(options.seedGiven ? options.seed : 0x5eedULL);

    // Comes before the run log and the settings, which both live in this folder.
    dataDir_ = DataDir::Resolve(DataDir::Sources::FromEnvironment(options.dataDir));
    runLog_ = std::make_unique<RunLog>(dataDir_, options.verbose);
    settings_.Open(dataDir_ / "settings.db");

    ApplicationState& app = Application::Instance();
    app.Configure(config_);
    app.SetHeadless(options.headless);
    // The listener handles are kept because the application singleton would otherwise go on
    // calling into a destroyed Runtime.
    pauseListener_ = app.AddPauseListener([this](bool paused) { world_.BroadcastApplicationPause(paused); });
    focusListener_ =
        app.AddFocusListener([this](bool focused) { world_.BroadcastApplicationFocus(focused); });
    Screen::SetSize(options.width, options.height);

    RegisterEngineComponents();
    // First in the frame, so that sounds started by this frame's pointer events share its sample.
    world_.AddSystem(FrameStage::PreUpdate, [this](World& w) {
        if (audio_) audio_->BeginFrame(w.clock().realtime, w.clock().timeScale);
    });
    EventSystem::Install(world_, events_);
    // Tweens hold plain pointers to transforms and components; a destroyed object takes its tweens along.
    world_.AddDestroyListener([this](GameObject& o) {
        tweens_.Kill(&o.transform());
        tweens_.Kill(&o);
        // Tweens are killed by target pointer, so the transform, the object and each component
        // need their own call.
        for (size_t i = 0; i < o.componentCount(); ++i) tweens_.Kill(o.component(i));
    });
    world_.AddSystem(FrameStage::Tweens,
                     [this](World& w) { tweens_.Tick(w.clock().deltaTime, w.clock().unscaledDeltaTime); });

    world_.AddSystem(FrameStage::PostFrame, [this](World&) {
        if (audio_) audio_->EndFrame();
    });

    AddSnapshotSection([this](nlohmann::json& s) {
        if (audio_) s["audio"] = audio_->Snapshot();
    });
    AddSnapshotSection([this](nlohmann::json& s) {
        const Clock& c = world_.clock();
        s["time"] = c.time;
        s["realtime"] = c.realtime;
        s["frame"] = c.frameCount;
        s["timeScale"] = c.timeScale;
        s["version"] = Application::version();
        s["openedUrls"] = Application::openedUrls();
    });
}

Runtime::~Runtime() {
    // Scene objects (audio sources among them) go before the mixer they talk to.
    world_.DestroyAll();
    Application::Instance().RemovePauseListener(pauseListener_);
    Application::Instance().RemoveFocusListener(focusListener_);
    // Cleared only if still ours, so that a manager or Runtime made current since then is left in
    // place.
    if (TweenManager::Current() == &tweens_) TweenManager::SetCurrent(nullptr);
    if (current_ == this) current_ = nullptr;
}

void Runtime::InstallAudio(std::unique_ptr<AudioDevice> device) {
    // The default settings serve as fallbacks for values the configuration does not give.
    AudioSettings settings;
    settings.sampleRate = static_cast<int>(config_.GetInt("audio.sampleRate", settings.sampleRate));
    settings.bufferFrames = static_cast<int>(config_.GetInt("audio.bufferFrames", settings.bufferFrames));
    const auto mode = options_.headless ? AudioEngine::Mode::Headless : AudioEngine::Mode::Window;
    // In headless mode the engine gets no device, even if the caller passed one.
    audio_ = std::make_unique<AudioEngine>(mode, settings, options_.headless ? nullptr : std::move(device));
    audio_->MakeCurrent();
}

void Runtime::Frame(double realDt) {
    world_.Step(realDt);
}

// The two directions mirror each other: resume and then focus, lose focus and then pause. Focus
// listeners are thus told while the application is not paused.
void Runtime::SetForeground(bool foreground) {
    ApplicationState& app = Application::Instance();
    if (foreground) {
        app.SetPaused(false);
        app.SetFocused(true);
    } else {
        app.SetFocused(false);
        app.SetPaused(true);
    }
}

void Runtime::AddSnapshotSection(std::function<void(nlohmann::json&)> section) {
    snapshotSections_.push_back(std::move(section));
}

// Sections run in the order they were added and write into the same object, so a later one
// replaces an earlier one's value under the same key.
nlohmann::json Runtime::Snapshot() {
    nlohmann::json s = nlohmann::json::object();
    for (auto& section : snapshotSections_) section(s);
    return s;
}

}  // namespace engine
