/*
 * Holds the application's state and decides which addresses may be handed to the system. Configure
 * loads the store address and its scheme; OpenURL later tests an address against them through
 * IsOpenableUrl, records it and passes it to the opener. Pause and focus changes go out to
 * listeners through two signals. The scheme helpers compare against lower-case text, so the store
 * scheme is lowered once when it is loaded.
 */
#include "engine/platform/Application.h"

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
        // Bytes from 0x80 up pass unchanged, so UTF-8 text stays readable, while a newline turns
        // into the four characters \x0a.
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

// Lowers `text` alone, so `prefix` must already be in lower case; a capital in it would not match.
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
    if (StartsWithNoCase(url, "http://"))
        schemeLength = 7;
    else if (StartsWithNoCase(url, "https://"))
        schemeLength = 8;
    else
        return false;
    const std::string_view rest = url.substr(schemeLength);
    const size_t hostEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, hostEnd);
    // "http://@x" and "http://:80" name no host.
    return !authority.empty() && authority.front() != '@' && authority.front() != ':';
}

// RFC 3986: a letter, then letters, digits, '+', '-' or '.'.
bool IsSchemeName(std::string_view text) {
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text.front()))) return false;
    for (unsigned char c : text)
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    return true;
}

// Schemes that run or read something on the device rather than open a page or a store.
bool IsLocalScheme(std::string_view scheme) {
    // Equal length turns the prefix test into a whole-word match: "DATA" is caught, "database" is
    // not.
    for (std::string_view local : {"file", "javascript", "data", "vbscript", "intent", "content", "about"})
        if (scheme.size() == local.size() && StartsWithNoCase(scheme, local)) return true;
    return false;
}

std::string_view SchemeOf(std::string_view url) {
    const size_t colon = url.find(':');
    return colon == std::string_view::npos ? std::string_view() : url.substr(0, colon);
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "Unknown";
}

ApplicationState::ApplicationState() = default;

void ApplicationState::Configure(const AppConfig& config) {
    identifier_ = config.GetString("app.packageId");
    storeUrl_ = config.GetString("app.storeUrl");
    storeScheme_ = config.GetString("app.storeScheme", "market");
    // A rejected scheme is cleared rather than replaced by the default, and with an empty scheme
    // IsOpenableUrl accepts nothing but http(s) addresses.
    if (!IsSchemeName(storeScheme_) || IsLocalScheme(storeScheme_)) {
        log::Warning("APP: app.storeScheme \"" + Printable(storeScheme_) +
                     "\" is not a store's scheme; only http(s) addresses are opened");
        storeScheme_.clear();
    }
    for (char& c : storeScheme_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    storeWebUrl_ = config.GetString("app.storeWebUrl");
    SetTargetFrameRate(static_cast<int>(config.GetInt("display.targetFrameRate", -1)));
}

// Assigning a new object also restarts listener ids at 1, so an id kept from before the reset must
// not be used afterwards: it may name another listener.
void ApplicationState::Reset() {
    *this = ApplicationState();
}

void ApplicationState::SetTargetFrameRate(int framesPerSecond) {
    targetFrameRate_ = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool ApplicationState::IsOpenableUrl(std::string_view url) const {
    if (url.empty() || HasSpaceOrControl(url)) return false;
    if (IsWebAddress(url)) return true;
    // The configured store address, and only while it uses the store's scheme: a config cannot
    // smuggle in a local file, a script or option-like text through it.
    const std::string_view scheme = SchemeOf(url);
    // The address must equal the configured one exactly, case included; only its scheme is
    // compared without case. The last test wants something after the colon: with "market", 6
    // characters, the address needs at least 8, so a bare "market:" is refused.
    return !storeUrl_.empty() && url == storeUrl_ && !storeScheme_.empty() &&
           scheme.size() == storeScheme_.size() && StartsWithNoCase(scheme, storeScheme_) &&
           url.size() > scheme.size() + 1;
}

bool ApplicationState::OpenURL(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        log::Warning("APP: refused to open URL \"" + Printable(url) +
                     "\": only http(s) addresses and the store address in the store's scheme are opened");
        return false;
    }
    // Recorded before the opener runs and kept if it fails. The result tells whether the address
    // was accepted, so an opener failure is logged and true is still returned.
    openedUrls_.emplace_back(url);
    std::string error;
    if (urlOpener_ && !headless_ && !urlOpener_(openedUrls_.back(), error))
        log::Warning("APP: could not open URL \"" + openedUrls_.back() + "\": " + error);
    return true;
}

void ApplicationState::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the signal goes out, so a listener that reads isPaused() sees the new state,
    // and one that sets the same state again causes no second send.
    paused_ = paused;
    pauseSignal_.Notify(paused);
}

void ApplicationState::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    focusSignal_.Notify(focused);
}

const char* Application::version() {
    return BEATSTAGE_VERSION;
}

ApplicationState& Application::Instance() {
    static ApplicationState instance;
    return instance;
}

}  // namespace engine
