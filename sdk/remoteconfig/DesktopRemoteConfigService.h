// DesktopRemoteConfigService: the remote configuration service on this machine. A fetch is an HTTP
// GET of the published JSON document (RemoteDocument) from the configured address with a time-out;
// activated values are kept in the data folder (RemoteConfigStore) and are in force again from the
// start of the next run.
//
// A fetch that fails in any way (no server, time-out, HTTP error, a body over the cap, a refused
// document, a value that cannot be read in the kind of its registered default) leaves every value
// as it was and writes one "REMOTE: ..." log line. HTTP 429 counts as throttled.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/remoteconfig/RemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigStore.h"

namespace sdk {

class HttpClient;
class MainThreadQueue;
struct HttpResponse;

struct DesktopRemoteConfigSettings {
    std::string url;                  // empty: every fetch fails
    double timeoutSeconds = 4;        // the whole fetch
    std::filesystem::path storeFile;  // empty: nothing kept between runs
};

class DesktopRemoteConfigService final : public RemoteConfigService {
  public:
    static constexpr double kMinTimeoutSeconds = 0.1;
    static constexpr double kMaxTimeoutSeconds = 30;

    // `http` and `queue` must outlive the service.
    DesktopRemoteConfigService(DesktopRemoteConfigSettings settings, HttpClient& http,
                               MainThreadQueue& queue);
    ~DesktopRemoteConfigService() override;

    void SetDefaults(RemoteValues defaults) override;
    void FetchAsync(double cacheExpirationSeconds, FetchCallback done) override;
    bool Activate() override;
    FetchStatus LastFetchStatus() const override;
    std::optional<RemoteValue> GetValue(const std::string& key) const override;
    RemoteValues GetAll() const override;

    const DesktopRemoteConfigSettings& settings() const { return settings_; }

  private:
    struct State;

    void StartFetch();
    static void OnFetched(State& state, const HttpResponse& response);
    static void Finish(State& state, FetchStatus status);
    void DropSavedIfUnfit();

    DesktopRemoteConfigSettings settings_;
    HttpClient& http_;
    MainThreadQueue& queue_;
    RemoteConfigStore store_;
    // Shared with callbacks in flight, which see it gone once the service is.
    std::shared_ptr<State> state_;
};

}  // namespace sdk
