// ModelConfigGameServer: one platform's AdMob switches. RemoteConfigMgr creates one per platform
// with these values and no fetch changes them, so they are fixed settings for the run; the AdMob
// adapter reads only admob_show_banner (banners are requested and shown only while it is 1).
#pragma once

#include <cstdint>
#include <string>

namespace game {

struct ModelConfigGameServer {
    int32_t admob_show_banner = 1;
    int32_t admob_show_inter = 1;
    int32_t admob_show_native = 1;
    int32_t admob_show_reward = 1;
    int32_t inter_start = 0;
    int32_t inter_delay = 60;
    std::string admob_native;
};

}  // namespace game
