#include "sdk/remoteconfig/RemoteConfigFactory.h"

#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/http/HttpClient.h"
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"

namespace sdk {
namespace {

// The service with its own queue and HTTP client, destroyed service first, queue last.
struct DesktopRemoteConfigBundle {
    MainThreadQueue queue;
    HttpClient http{queue};
    DesktopRemoteConfigService service;

    explicit DesktopRemoteConfigBundle(DesktopRemoteConfigSettings settings)
        : service(std::move(settings), http, queue) {}
};

DesktopRemoteConfigSettings SettingsFrom(const engine::AppConfig& config,
                                         const std::filesystem::path& dataDir) {
    DesktopRemoteConfigSettings settings;
    settings.url = config.GetString("remoteConfig.url");
    settings.timeoutSeconds = config.GetFloat("remoteConfig.timeoutSeconds", settings.timeoutSeconds);
    if (!dataDir.empty()) settings.storeFile = dataDir / RemoteConfigStore::kFileName;
    return settings;
}

}  // namespace

std::shared_ptr<RemoteConfigService> CreateRemoteConfigService(const engine::AppConfig& config,
                                                               const std::filesystem::path& dataDir,
                                                               engine::World* world) {
    auto bundle = std::make_shared<DesktopRemoteConfigBundle>(SettingsFrom(config, dataDir));
    if (world) {
        // Polled first, so a transfer that ends this frame is delivered in this frame's drain.
        bundle->http.InstallOn(*world);
        bundle->queue.InstallOn(*world);
    }
    return std::shared_ptr<RemoteConfigService>(bundle, &bundle->service);
}

}  // namespace sdk
