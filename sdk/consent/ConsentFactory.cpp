#include "sdk/consent/ConsentFactory.h"

#include "engine/platform/AppConfig.h"
#include "sdk/consent/DesktopConsentService.h"

namespace sdk {

std::shared_ptr<DesktopConsentService> CreateConsentService(const engine::AppConfig& config,
                                                            const std::filesystem::path& dataDir, engine::World* world,
                                                            bool playerAnswers) {
    DesktopConsentSettings s;
    s.required = config.GetBool("consent.required", s.required);
    s.deviceId = config.GetString("consent.deviceId");
    s.updateError = config.GetString("consent.updateError");
    s.loadError = config.GetString("consent.loadError");
    s.choice = config.GetString("consent.choice", playerAnswers ? "pending" : s.choice);
    if (!dataDir.empty()) s.storeFile = dataDir / "consent.json";
    auto service = std::make_shared<DesktopConsentService>(std::move(s));
    if (world) service->InstallOn(*world);
    return service;
}

}  // namespace sdk
