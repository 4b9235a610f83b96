#include "engine/platform/Application.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"

namespace engine {

namespace {

// Keeps a hostile address from forging extra log lines.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    return out;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool HasSpaceOrControl(std::string_view text) {
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7f) return true;
    return false;
}

bool IsWebAddress(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else return false;
    const std::string_view rest = url.substr(schemeLength);
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // "http://@x" and "http://:80" name no host.
    return !authority.empty() && authority.front() != '@' && authority.front() != ':';
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

ApplicationState::ApplicationState() = default;

void ApplicationState::Configure(const AppConfig& config) {
    identifier_ = config.GetString("app.packageId");
    storeUrl_ = config.GetString("app.storeUrl");
    storeWebUrl_ = config.GetString("app.storeWebUrl");
    SetTargetFrameRate(static_cast<int>(config.GetInt("display.targetFrameRate", -1)));
}

void ApplicationState::Reset() { *this = ApplicationState(); }

void ApplicationState::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool ApplicationState::IsOpenableUrl(std::string_view url) const {
    if (url.empty() || HasSpaceOrControl(url)) return false;
    return IsWebAddress(url) || (!storeUrl_.empty() && url == storeUrl_);
}

bool ApplicationState::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        log::Warning("APP: refused to open URL \"" + Printable(url) +
                     "\": only http(s) addresses and the store address are opened");
        return false;
    }
    openedUrls_.emplace_back(url);
    if (systemUrlOpening_ && !headless_ && SDL_OpenURL(openedUrls_.back().c_str()) != 0)
        log::Warning("APP: could not open URL \"" + openedUrls_.back() + "\": " + SDL_GetError());
    return true;
}

void ApplicationState::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    pauseSignal_.Notify(paused);
}

void ApplicationState::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    focusSignal_.Notify(focused);
}

const char* Application::version() { return BEATSTAGE_VERSION; }

ApplicationState& Application::Instance() {
    static ApplicationState instance;
    return instance;
}

}  // namespace engine
