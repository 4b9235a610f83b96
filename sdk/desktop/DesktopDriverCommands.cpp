/*
 * Lets driver commands change how the desktop services answer. The three handlers follow one path:
 * refuse a missing service, start from the settings in force, overlay the keys found in "set",
 * store the result and reply with it. The values are checked before anything is stored, so a
 * command refused for a bad value leaves the service as it was. Errors found here leave as
 * std::runtime_error with a text that names the key or the missing service.
 */
#include "sdk/desktop/DesktopDriverCommands.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/driver/Driver.h"
#include "sdk/consent/DesktopConsentService.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/review/DesktopReviewService.h"

namespace sdk {
namespace {

using nlohmann::json;

// An hour of frames at 144 per second; a review answer never takes longer.
constexpr int kMaxRequestFrames = 144 * 60 * 60;

// The result refers into `command`, which must outlive it. The contains test comes first because
// operator[] on a const json needs the key to exist.
const json& SetOf(const json& command) {
    if (!command.contains("set") || !command["set"].is_object())
        throw std::runtime_error("missing \"set\" object");
    return command["set"];
}

// An absent key leaves `into` as it was, and so does a value of the wrong kind, since get throws
// before the assignment: "required":"yes" is refused and the flag keeps its value.
template <class T>
void Read(const json& set, const char* key, T& into) {
    if (!set.contains(key)) return;
    try {
        into = set[key].get<T>();
    } catch (const json::exception&) {
        throw std::runtime_error(std::string("\"") + key + "\" has the wrong kind of value");
    }
}

// A whole number of polls, checked before the cast: 2.9 or 1e300 must not become an int silently.
void ReadPolls(const json& set, const char* key, int& into) {
    if (!set.contains(key)) return;
    const json& v = set[key];
    // A value that is no number becomes -1 and fails the range test. That test is negated as a
    // whole so that NaN fails too; 3.0 passes as 3, while 0 and 2.5 are refused.
    const double n = v.is_number() ? v.get<double>() : -1;
    if (!(n >= 1 && n <= kMaxRequestFrames) || std::trunc(n) != n)
        throw std::runtime_error(std::string("\"") + key + "\" must be a whole number from 1 to " +
                                 std::to_string(kMaxRequestFrames));
    into = static_cast<int>(n);
}

void ReadChoice(const json& set, std::string& into, bool (*valid)(const std::string&), const char* allowed) {
    std::string choice = into;
    Read(set, "choice", choice);
    if (choice != "pending" && !valid(choice))
        throw std::runtime_error(std::string("\"choice\" must be ") + allowed);
    into = choice;
}

json NotificationsCommand(DesktopNotificationService* service, const json& command) {
    if (!service) throw std::runtime_error("no desktop notification service in this run");
    std::string text = ToString(service->permissionAnswer());
    Read(SetOf(command), "permission", text);
    auto status = PermissionStatusFromString(text);
    if (!status)
        throw std::runtime_error(
            "\"permission\" must be allowed, denied, deniedDontAskAgain, blocked, notRequested or pending");
    service->SetPermissionAnswer(*status);
    return {{"permission", ToString(*status)}};
}

json ConsentCommand(DesktopConsentService* service, const json& command) {
    if (!service) throw std::runtime_error("no desktop consent service in this run");
    const json& set = SetOf(command);
    DesktopConsentSettings s = service->settings();
    Read(set, "required", s.required);
    Read(set, "updateError", s.updateError);
    Read(set, "loadError", s.loadError);
    ReadChoice(set, s.choice, &DesktopConsentService::IsChoice, "consent, decline or pending");
    // The whole struct goes back, so deviceId and storeFile, which no key here changes, keep their
    // values through the copy.
    service->settings() = s;
    return {{"required", s.required},
            {"choice", s.choice},
            {"updateError", s.updateError},
            {"loadError", s.loadError}};
}

json ReviewCommand(DesktopReviewService* service, const json& command) {
    if (!service) throw std::runtime_error("no desktop review service in this run");
    const json& set = SetOf(command);
    DesktopReviewSettings s = service->settings();
    Read(set, "requestError", s.requestError);
    Read(set, "launchError", s.launchError);
    ReadPolls(set, "requestFrames", s.requestFrames);
    ReadChoice(set, s.choice, &DesktopReviewService::IsChoice, "rated, closed or pending");
    service->settings() = s;
    return {{"choice", s.choice},
            {"requestError", s.requestError},
            {"launchError", s.launchError},
            {"requestFrames", s.requestFrames}};
}

}  // namespace

void AddDesktopDriverCommands(engine::Driver& driver, DesktopServiceRefs services) {
    // The commands hold the services weakly; a service that is gone locks to null and the handler
    // reports it. The temporary from lock() lasts until the handler returns, so the raw pointer
    // stays valid throughout the call.
    driver.AddCommand("notifications", [weak = services.notifications](const json& c) {
        return NotificationsCommand(weak.lock().get(), c);
    });
    driver.AddCommand(
        "consent", [weak = services.consent](const json& c) { return ConsentCommand(weak.lock().get(), c); });
    driver.AddCommand(
        "review", [weak = services.review](const json& c) { return ReviewCommand(weak.lock().get(), c); });
}

}  // namespace sdk
