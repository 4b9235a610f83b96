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
#include <map>
#include <optional>
#include <string>

#include "sdk/remoteconfig/FetchStatus.h"
#include "sdk/remoteconfig/RemoteValue.h"

namespace sdk {

// The values a numeric key may take, inclusive.
struct RemoteRange {
    double min = 0;
    double max = 0;
    bool Holds(double value) const { return value >= min && value <= max; }
};
using RemoteRanges = std::map<std::string, RemoteRange>;

class RemoteConfigService {
  public:
    using FetchCallback = std::function<void(FetchStatus)>;

    // The ranges of numeric keys. A value outside its key's range is never put in force: the key
    // keeps the value it had (the activated one, else its default), with a log line.
    void SetRanges(RemoteRanges ranges) { ranges_ = std::move(ranges); }
    const RemoteRanges& ranges() const { return ranges_; }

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

  protected:
    // `incoming` with every out-of-range number replaced by its key's value in `previous`, or left
    // out when `previous` has none (so its default holds). Says so in the log for each.
    RemoteValues WithinRanges(RemoteValues incoming, const RemoteValues& previous) const;

  private:
    RemoteRanges ranges_;
};

}  // namespace sdk
