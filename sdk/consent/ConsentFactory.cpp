/*
 * Turns the configuration into settings, and those into a desktop consent service polled by the
 * World when one is given.
 */
#include "sdk/consent/ConsentFactory.h"

#include "engine/platform/AppConfig.h"
#include "sdk/consent/DesktopConsentService.h"

namespace sdk {

DesktopConsentSettings ConsentSettingsFrom(const engine::AppConfig& config,
                                           const std::filesystem::path& dataDir, bool playerAnswers) {
    DesktopConsentSettings s;
    s.required = config.GetBool("consent.required", s.required);
    s.deviceId = config.GetString("consent.deviceId");
    s.updateError = config.GetString("consent.updateError");
    s.loadError = config.GetString("consent.loadError");
    // A configured choice wins over playerAnswers, which only changes the default.
    s.choice = config.GetString("consent.choice", playerAnswers ? "pending" : s.choice);
    // With an empty dataDir there is no store file, so a later run does not know the choice.
    if (!dataDir.empty()) s.storeFile = dataDir / "consent.json";
    return s;
}

std::shared_ptr<ConsentService> CreateConsentService(const engine::AppConfig& config,
                                                     const std::filesystem::path& dataDir,
                                                     engine::World* world, bool playerAnswers) {
    auto service =
        std::make_shared<DesktopConsentService>(ConsentSettingsFrom(config, dataDir, playerAnswers));
    // Without a World, queued callbacks wait until something calls Poll.
    if (world) service->InstallOn(*world);
    return service;
}

}  // namespace sdk
