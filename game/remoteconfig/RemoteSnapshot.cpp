/*
 * Builds a JSON object by reading each table key as text through RemoteConfigMgr, so defaults show
 * where nothing was activated.
 */
#include "game/remoteconfig/RemoteSnapshot.h"

#include "game/remoteconfig/RemoteConfigMgr.h"

namespace game {

nlohmann::json RemoteSnapshot(const RemoteConfigMgr& remoteConfigMgr) {
    nlohmann::json section = nlohmann::json::object();
    for (const auto& [key, entry] : dictKeysFirebaseConfig()) {
        section[entry.remoteKey] = remoteConfigMgr.GetValueRemoteConfig<std::string>(key);
    }
    return section;
}

}  // namespace game
