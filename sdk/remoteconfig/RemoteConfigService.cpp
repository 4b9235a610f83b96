/*
 * Builds the typed reads and the range filter on top of the virtual GetValue. Each typed read
 * fetches the value in force once and converts it, giving nullopt when the key is absent or the
 * conversion fails. WithinRanges works on a copy of a set and leaves it to the implementation to
 * put the result in force.
 */
#include "sdk/remoteconfig/RemoteConfigService.h"

#include "engine/core/Log.h"

namespace sdk {

std::optional<int64_t> RemoteConfigService::GetLong(const std::string& key) const {
    auto value = GetValue(key);
    return value ? RemoteLong(*value) : std::nullopt;
}

std::optional<double> RemoteConfigService::GetDouble(const std::string& key) const {
    auto value = GetValue(key);
    return value ? RemoteDouble(*value) : std::nullopt;
}

std::optional<std::string> RemoteConfigService::GetString(const std::string& key) const {
    auto value = GetValue(key);
    if (!value) return std::nullopt;
    return RemoteText(*value);
}

std::optional<bool> RemoteConfigService::GetBool(const std::string& key) const {
    auto value = GetValue(key);
    return value ? RemoteBool(*value) : std::nullopt;
}

RemoteValues RemoteConfigService::WithinRanges(RemoteValues incoming, const RemoteValues& previous) const {
    for (auto it = incoming.begin(); it != incoming.end();) {
        const auto range = ranges_.find(it->first);
        const std::optional<double> number = RemoteDouble(it->second);
        // Keys without a range pass, and so do booleans and text that is not a number. Numeric
        // text is checked like a number, so "50" fails a range of 1..10.
        if (range == ranges_.end() || !number || range->second.Holds(*number)) {
            ++it;
            continue;
        }
        const auto kept = previous.find(it->first);
        engine::log::Info("REMOTE: \"" + it->first + "\" = " + RemoteText(it->second) + " is outside " +
                          RemoteText(RemoteValue{range->second.min}) + ".." +
                          RemoteText(RemoteValue{range->second.max}) + "; it keeps " +
                          (kept == previous.end() ? "its default" : RemoteText(kept->second)));
        if (kept == previous.end()) {
            it = incoming.erase(it);
        } else {
            // The previous value is taken as it is, without a check against the range.
            it->second = kept->second;
            ++it;
        }
    }
    return incoming;
}

}  // namespace sdk
