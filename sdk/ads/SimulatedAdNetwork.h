// SimulatedAdNetwork: the core both simulated SDKs are built on — the network's settings, its
// real-time timers, its journal entries, event delivery through the main-thread queue, simulated
// loads, and the full-screen ad player.
//
// Timers run in Poll (once per frame) in due order; one added while polling runs at a later poll.
// Game-facing handlers go through Deliver, so they run in the queue's drain, never inside a call.
// A load decides its outcome when requested, from the settings in force and the reachability:
// offline it fails with NoNetwork, with fill off with the configured error.
//
// The full-screen player shows one ad at a time across both networks: it takes the application to
// the background (ApplicationState SetFocused(false), SetPaused(true)) when the ad appears and brings
// it back (SetPaused(false), SetFocused(true)) when the ad closes, before the hidden handler — unless
// the application was already in the background when the ad appeared.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdFormat.h"
#include "sdk/ads/AdSimulationSettings.h"

namespace engine {
class GameObject;
}

namespace sdk {

class AdJournal;
class AdOverlay;
class MainThreadQueue;

class SimulatedAdNetwork {
  public:
    using Clock = std::function<double()>;
    using TimerId = uint64_t;
    using LoadOutcome = std::function<void(const std::optional<AdError>& error)>;

    struct FullScreenHandlers {
        std::function<void()> onDisplayed;
        std::function<void()> onRevenuePaid;
        std::function<void()> onClicked;
        std::function<void()> onRewarded;
        std::function<void()> onHidden;
        std::function<void(const AdError& error)> onDisplayFailed;
    };

    SimulatedAdNetwork(std::string name, AdSimulationSettings settings, AdJournal& journal,
                       MainThreadQueue& queue, AdOverlay& overlay, Clock clock);
    ~SimulatedAdNetwork();
    SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
    SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

    const std::string& name() const { return name_; }
    AdSimulationSettings& settings() { return settings_; }
    const AdSimulationSettings& settings() const { return settings_; }
    AdOverlay& overlay() { return overlay_; }
    double Now() const { return clock_(); }

    TimerId After(double seconds, std::function<void()> action);
    void Cancel(TimerId id);
    void Poll();

    void Deliver(std::function<void()> handler);
    void Record(const std::string& type, const std::string& event,
                nlohmann::json extra = nlohmann::json::object());
    void Record(AdFormat format, const std::string& event, const std::string& unit,
                nlohmann::json extra = nlohmann::json::object());

    // Records "request", then after loadSeconds "loaded" or "loadFailed" and calls `done` (inside
    // Poll: `done` delivers to the game itself).
    TimerId Load(AdFormat format, const std::string& unit, LoadOutcome done);

    // Records "show"; on a display failure "displayFailed" and onDisplayFailed, otherwise at the
    // next poll the ad appears ("shown", "revenue") and plays until closed ("rewarded", "hidden").
    void ShowFullScreen(AdFormat format, const std::string& unit, const std::string& placement,
                        FullScreenHandlers handlers);
    bool fullScreenShowing() const;
    engine::GameObject* fullScreenView() const;
    // Closes the shown ad at the next poll, as its close button does.
    void RequestClose();

  private:
    struct Timer {
        double due;
        std::function<void()> action;
    };
    struct Showing;

    void Present();
    void TickShowing();
    void Close();
    void RestoreApplication();

    std::string name_;
    AdSimulationSettings settings_;
    AdJournal& journal_;
    MainThreadQueue& queue_;
    AdOverlay& overlay_;
    Clock clock_;
    std::map<TimerId, Timer> timers_;
    TimerId nextTimer_ = 1;
    std::unique_ptr<Showing> showing_;
    // Buttons on screen hold only this, so a tap after the network is gone does nothing.
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace sdk
