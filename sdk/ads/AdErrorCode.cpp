/*
 * Ties each error code to its name and number in one table, which is scanned by code or by name.
 */
#include "sdk/ads/AdErrorCode.h"

#include <array>

namespace sdk {
namespace {

struct CodeInfo {
    AdErrorCode code;
    const char* name;
    int number;
};

// A new enumerator needs a row here and its name in AdErrorCodeNames, which is written out by
// hand.
constexpr std::array<CodeInfo, 8> kCodes{{
    {AdErrorCode::NoFill, "NoFill", 204},
    {AdErrorCode::NetworkError, "NetworkError", -1000},
    {AdErrorCode::NetworkTimeout, "NetworkTimeout", -1001},
    {AdErrorCode::NoNetwork, "NoNetwork", -1009},
    {AdErrorCode::InternalError, "InternalError", -1},
    {AdErrorCode::InvalidRequest, "InvalidRequest", -5603},
    {AdErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing", -23},
    {AdErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady", -24},
}};

const CodeInfo& InfoOf(AdErrorCode code) {
    for (const auto& info : kCodes)
        if (info.code == code) return info;
    // Index 4 is the InternalError row, the answer for a code without a row. Inserting a row above
    // it would change this fallback.
    return kCodes[4];
}

}  // namespace

const char* ToString(AdErrorCode code) {
    return InfoOf(code).name;
}

int CodeNumber(AdErrorCode code) {
    return InfoOf(code).number;
}

std::optional<AdErrorCode> AdErrorCodeFromString(std::string_view name) {
    // The comparison is exact and case-sensitive: "nofill" gives nullopt.
    for (const auto& info : kCodes)
        if (name == info.name) return info.code;
    return std::nullopt;
}

const char* AdErrorCodeNames() {
    return "NoFill, NetworkError, NetworkTimeout, NoNetwork, InternalError, InvalidRequest, "
           "FullscreenAdAlreadyShowing or FullscreenAdNotReady";
}

}  // namespace sdk
