// HttpRequestCallback: the result code a ServerMgr transfer hands to its callback.
#pragma once

#include <cstdint>

namespace game {

enum class HttpRequestCallback : int32_t {
    Success = 0,
    Error = 1,
};

}  // namespace game
