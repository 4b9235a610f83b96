// Everything one run of the engine owns, put together from the command line: configuration, data
// folder, settings store, the World with its tweens and pointer events, and the hooks a backend
// (window or headless) and the driver use. Game code reaches the parts through the engine's static
// accessors; the game's entry point reaches them here.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/platform/RunLog.h"
#include "engine/platform/SettingsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Runtime {
  public:
    // Throws ConfigError for a bad configuration file.
    explicit Runtime(const LaunchOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current() { return current_; }

    const LaunchOptions& options() const { return options_; }
    const AppConfig& config() const { return config_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    SettingsStore& settings() { return settings_; }
    World& world() { return world_; }
    TweenManager& tweens() { return tweens_; }
    EventSystem& events() { return events_; }
    // Null until InstallAudio.
    AudioEngine* audio() { return audio_.get(); }
    // Starts the mixer: on `device` in a window, in lockstep with the frames when headless (`device`
    // null). Settings come from the configuration's "audio" section.
    void InstallAudio(std::unique_ptr<AudioDevice> device);

    // One frame of `realDt` seconds.
    void Frame(double realDt);

    // The application leaves for the background (false) or comes back (true), as a phone does.
    void SetForeground(bool foreground);

    // Sections of the automation snapshot, added by each part of the engine and the game.
    void AddSnapshotSection(std::function<void(nlohmann::json&)> section);
    nlohmann::json Snapshot();

    // Ends the run after this frame with `exitCode` as the process status.
    void RequestQuit(int exitCode = 0) {
        quitRequested_ = true;
        if (exitCode != 0) exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

  private:
    static inline Runtime* current_ = nullptr;

    LaunchOptions options_;
    AppConfig config_;
    std::filesystem::path dataDir_;
    std::unique_ptr<RunLog> runLog_;
    SettingsStore settings_;
    World world_;
    TweenManager tweens_;
    EventSystem events_;
    std::unique_ptr<AudioEngine> audio_;
    std::vector<std::function<void(nlohmann::json&)>> snapshotSections_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    AppListenerId pauseListener_{};
    AppListenerId focusListener_{};
};

}  // namespace engine
