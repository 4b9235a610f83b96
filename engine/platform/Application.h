// Application: what the game asks of the platform it runs on — version, package id, store address,
// internet reachability, target frame rate, opening web addresses, and the pause / focus signals a
// phone sends when the game goes to the background.
//
// The engine owns one ApplicationState (Application::Instance()); the static Application functions
// read and change it, in the style game code expects. Backends and the automation driver are the
// ones that call the setters (SetPaused, SetFocused, SetInternetReachability, SetHeadless, ...).
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AppSignal.h"

namespace engine {

class AppConfig;

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };
const char* ToString(NetworkReachability reachability);

class ApplicationState {
  public:
    ApplicationState();

    // Takes the package id, store addresses and frame rate from the configuration.
    void Configure(const AppConfig& config);
    // Back to the state of a fresh start: defaults, no listeners, nothing opened.
    void Reset();

    const std::string& identifier() const { return identifier_; }
    const std::string& storeUrl() const { return storeUrl_; }
    const std::string& storeWebUrl() const { return storeWebUrl_; }

    NetworkReachability internetReachability() const { return reachability_; }
    void SetInternetReachability(NetworkReachability reachability) { reachability_ = reachability; }

    // A value of zero or less means "as fast as the platform likes" and reads back as -1.
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int framesPerSecond);

    // Accepts http:// and https:// addresses with a host, and the configured store address; refuses
    // anything else with a log line. Accepted addresses are recorded in openedUrls(); they reach the
    // system browser only in a window whose backend gave an opener. Returns whether it was accepted.
    bool OpenURL(std::string_view url);
    bool IsOpenableUrl(std::string_view url) const;
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    // Hands an accepted address to the system; false with `error` set when the system refused it.
    using UrlOpener = std::function<bool(const std::string& url, std::string& error)>;
    // Set by the window backend while the system can open addresses (never used headless); empty
    // to stop.
    void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }

    // Listeners run only on a change, in the order they were added.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool isPaused() const { return paused_; }
    bool isFocused() const { return focused_; }
    AppListenerId AddPauseListener(AppSignal::Callback listener) {
        return pauseSignal_.Add(std::move(listener));
    }
    AppListenerId AddFocusListener(AppSignal::Callback listener) {
        return focusSignal_.Add(std::move(listener));
    }
    void RemovePauseListener(AppListenerId id) { pauseSignal_.Remove(id); }
    void RemoveFocusListener(AppListenerId id) { focusSignal_.Remove(id); }

    bool isHeadless() const { return headless_; }
    void SetHeadless(bool headless) { headless_ = headless; }

  private:
    std::string identifier_, storeUrl_, storeWebUrl_;
    std::string storeScheme_;  // "market": the only scheme besides http(s) that is opened
    NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate_ = -1;
    std::vector<std::string> openedUrls_;
    UrlOpener urlOpener_;
    bool paused_ = false, focused_ = true, headless_ = false;
    AppSignal pauseSignal_, focusSignal_;
};

class Application {
  public:
    static ApplicationState& Instance();

    // The build's version, BEATSTAGE_VERSION.
    static const char* version();
    static const std::string& identifier() { return Instance().identifier(); }
    static const std::string& storeUrl() { return Instance().storeUrl(); }
    static NetworkReachability internetReachability() { return Instance().internetReachability(); }
    static int targetFrameRate() { return Instance().targetFrameRate(); }
    static void SetTargetFrameRate(int framesPerSecond) { Instance().SetTargetFrameRate(framesPerSecond); }
    static bool OpenURL(std::string_view url) { return Instance().OpenURL(url); }
    static const std::vector<std::string>& openedUrls() { return Instance().openedUrls(); }
    static bool isPaused() { return Instance().isPaused(); }
    static bool isFocused() { return Instance().isFocused(); }
    static bool isHeadless() { return Instance().isHeadless(); }
    static AppListenerId AddPauseListener(AppSignal::Callback listener) {
        return Instance().AddPauseListener(std::move(listener));
    }
    static AppListenerId AddFocusListener(AppSignal::Callback listener) {
        return Instance().AddFocusListener(std::move(listener));
    }
};

}  // namespace engine
