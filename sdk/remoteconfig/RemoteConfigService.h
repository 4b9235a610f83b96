// RemoteConfigService: the remote configuration service as the game sees it: registered defaults,
// fetching the published values, activating them, and typed reads of the values in force.
//
// A read answers with the activated value of a key, else its registered default, else nothing.
// Fetching never changes what reads see; only Activate does, with the last successfully fetched set,
// which replaces the activated set whole. Fetch completions are delivered on the main thread from a
// frame's queue drain, never from inside FetchAsync. Main thread only. The desktop implementation
// fetches a JSON document over HTTP; a mobile binding wraps the platform's SDK behind this interface.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/remoteconfig/FetchStatus.h"
#include "sdk/remoteconfig/RemoteValue.h"

namespace sdk {

class RemoteConfigService {
public:
    using FetchCallback = std::function<void(FetchStatus)>;

    virtual ~RemoteConfigService() = default;

    // Replaces the registered defaults.
    virtual void SetDefaults(RemoteValues defaults) = 0;
    // Fetches from the server unless a successful fetch is younger than `cacheExpirationSeconds`
    // (zero: always the server). Fetches asked for while one runs share its outcome.
    virtual void FetchAsync(double cacheExpirationSeconds, FetchCallback done) = 0;
    // Puts the last fetched set in force; false when there was nothing new to activate.
    virtual bool Activate() = 0;
    virtual FetchStatus LastFetchStatus() const = 0;

    virtual std::optional<RemoteValue> GetValue(const std::string& key) const = 0;
    // Every key that has a value in force: the defaults with the activated values over them.
    virtual RemoteValues GetAll() const = 0;

    // The value in force read in one kind (RemoteValue.h); nullopt when the key has no value or its
    // value cannot be read in that kind.
    std::optional<int64_t> GetLong(const std::string& key) const;
    std::optional<double> GetDouble(const std::string& key) const;
    std::optional<std::string> GetString(const std::string& key) const;
    std::optional<bool> GetBool(const std::string& key) const;
};

}  // namespace sdk
