#include "sdk/remoteconfig/RemoteConfigService.h"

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

}  // namespace sdk
