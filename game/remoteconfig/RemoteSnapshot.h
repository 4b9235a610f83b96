// The "remote" section of the automation snapshot: every remote key with its value in force, in text
// form ({"inter_delay": "20", "OffMode2": ""}).
#pragma once

#include <nlohmann/json.hpp>

namespace game {

class RemoteConfigMgr;

nlohmann::json RemoteSnapshot(const RemoteConfigMgr& remoteConfigMgr);

}  // namespace game
