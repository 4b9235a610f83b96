// AdErrorCode: why a load or a display failed, with the names the log, the driver's "error" setting
// and the snapshot use ("NoFill", "NetworkError", ...). Each code also has the number a phone SDK
// reports for it.
#pragma once

#include <optional>
#include <string_view>

namespace sdk {

enum class AdErrorCode {
    NoFill,                      // the network had no ad for this request (204)
    NetworkError,                // the request could not reach the network (-1000)
    NetworkTimeout,              // the network did not answer in time (-1001)
    NoNetwork,                   // the device is offline (-1009)
    InternalError,               // the SDK failed on its own (-1)
    InvalidRequest,              // a bad unit id or request (-5603)
    FullscreenAdAlreadyShowing,  // another full-screen ad is on screen (-23)
    FullscreenAdNotReady,        // shown before it loaded (-24)
};

const char* ToString(AdErrorCode code);
int CodeNumber(AdErrorCode code);
std::optional<AdErrorCode> AdErrorCodeFromString(std::string_view name);
// "NoFill, NetworkError, ..." for error messages that list the choices.
const char* AdErrorCodeNames();

}  // namespace sdk
