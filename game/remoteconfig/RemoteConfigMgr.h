// RemoteConfigMgr: the values the publisher tunes after release (FirebaseRemoteKey), read through
// the remote configuration service. Built by the manager hub, it registers every built-in default at
// once, so a read always answers: the default until fetched values are activated, the activated
// value afterwards (also in a later run, where the service keeps them). Readers never cache a value.
//
// A value that cannot be read in the kind asked for is an error of that read: it writes a
// "REMOTE: ..." log line and the read answers with the key's built-in default. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/remoteconfig/FirebaseRemoteKey.h"
#include "game/remoteconfig/ModelConfigGameServer.h"
#include "game/remoteconfig/RemoteFetchTask.h"
#include "sdk/remoteconfig/RemoteConfigService.h"

namespace game {

class GameMgr;

class RemoteConfigMgr {
  public:
    // The platform's service for the running engine (its configuration, data folder and frames).
    explicit RemoteConfigMgr(GameMgr* gameMgr);
    RemoteConfigMgr(GameMgr* gameMgr, std::shared_ptr<sdk::RemoteConfigService> service);
    ~RemoteConfigMgr();
    RemoteConfigMgr(const RemoteConfigMgr&) = delete;
    RemoteConfigMgr& operator=(const RemoteConfigMgr&) = delete;

    GameMgr* gameMgr = nullptr;
    ModelConfigGameServer Android_config;
    ModelConfigGameServer Ios_config;

    ModelConfigGameServer& GetConfigPlatform() { return Android_config; }

    // Fresh platform records and every default registered with the service again.
    void LoadDefaultConfig();
    // Fetches from the server (cache expiration zero), then FetchComplete on the main thread.
    RemoteFetchTask FetchDataFirebaseAsync();
    RemoteFetchTask UpdateConfig() { return FetchDataFirebaseAsync(); }
    // Activates the fetched values when the service reports the last fetch as successful.
    void FetchComplete(RemoteFetchTask fetchTask);

    // bool, int32_t, int64_t, float, double and std::string are read; any other type gives T{}.
    template <class T>
    T GetValueRemoteConfig(FirebaseRemoteKey keyRemote) const;

    // Ads are off remotely for this application version.
    bool IsOffAfsByRemote() const;
    // Every beat is unlocked remotely for this application version.
    bool IsUnlockAllItemByRemote() const;
    // The theme names switched off for this application version: OffMode split at every comma, no
    // trimming, empty pieces kept; none unless VersionOffMode is this version and OffMode not empty.
    std::vector<std::string> OffModesByRemote() const;

    sdk::RemoteConfigService& service() const { return *service_; }

  private:
    bool ReadBool(FirebaseRemoteKey key) const;
    int64_t ReadInteger(FirebaseRemoteKey key, int64_t min, int64_t max) const;
    double ReadDouble(FirebaseRemoteKey key) const;
    std::string ReadText(FirebaseRemoteKey key) const;
    // `flag` is on and `versionKey` holds this application's version exactly.
    bool IsOnForThisVersion(FirebaseRemoteKey flag, FirebaseRemoteKey versionKey) const;

    std::shared_ptr<sdk::RemoteConfigService> service_;
    // Fetch continuations hold this weakly, so one that arrives after the manager is gone does nothing.
    std::shared_ptr<RemoteConfigMgr*> self_;
};

template <class T>
T RemoteConfigMgr::GetValueRemoteConfig(FirebaseRemoteKey keyRemote) const {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadBool(keyRemote);
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        return static_cast<T>(
            ReadInteger(keyRemote, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        return static_cast<T>(ReadDouble(keyRemote));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadText(keyRemote);
    } else {
        return T{};
    }
}

}  // namespace game
