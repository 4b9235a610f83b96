/*
 * Ties each remote key to its published text, its built-in default and, for numbers, the range a
 * published value may take. RemoteConfigMgr walks the table to register defaults and ranges with
 * the service, then looks a key up in it for each typed read. RemoteSnapshot walks the same table
 * to list the values in force. A new enumerator therefore needs a row in the table and a case in
 * ToString.
 */
#include "game/remoteconfig/FirebaseRemoteKey.h"

#include <cstdint>

namespace game {
namespace {

// Seconds, up to an hour: every number here is a delay or a period of the ad cadence.
RemoteKeyEntry Number(const char* key, int64_t value, double min, double max) {
    // The value is kept as int64_t although the bounds are doubles, so InterDelay holds a whole 20
    // with the range 0 to 3600.
    return {key, sdk::RemoteValue{value}, sdk::RemoteRange{min, max}};
}
// A flag carries no range, so LoadDefaultConfig registers no bounds for its key.
RemoteKeyEntry Flag(const char* key, bool value) {
    return {key, sdk::RemoteValue{value}, std::nullopt};
}
// Rows that pass no value, such as OffMode and the version keys, start as empty text;
// OffModesByRemote turns an empty OffMode into an empty list.
RemoteKeyEntry Text(const char* key, const char* value = "") {
    return {key, sdk::RemoteValue{std::string(value)}, std::nullopt};
}

// Of two rows with the same enumerator the map keeps the first and silently drops the second. An
// enumerator without a row makes its reads log a line and answer T{}: 0, false or empty text.
std::map<FirebaseRemoteKey, RemoteKeyEntry> BuildTable() {
    using K = FirebaseRemoteKey;
    return {
        // Minimum gaps may be 0 (no wait); periods of repeating timers are at least a second.
        {K::InterDelay, Number("inter_delay", 20, 0, 3600)},
        {K::TurnOffFomatCollapsible, Flag("TurnOffFomatCollapsible", false)},
        {K::CollapsibleDelay, Number("CollapsibleDelay", 0, 0, 3600)},
        {K::TurnOffBannerAdmob, Flag("TurnOffBannerAdmob", false)},
        {K::IsUnlockAllItem, Flag("IsUnlockAllItem", false)},
        {K::VersionGameUnlockAllItem, Text("VersionGameUnlockAllItem")},
        {K::IsOffAds, Flag("IsOffAds", false)},
        {K::VersionGameOffAds, Text("VersionGameOffAds")},
        {K::IsShowInterDragItem, Flag("IsShowInterDragItem", false)},
        {K::DelayShowInterDragItem, Number("DelayShowInterDragItem", 39, 0, 3600)},
        {K::OffMode, Text("OffMode2")},
        {K::DelayShowCollapGameplay, Number("DelayShowCollapGameplay", 30, 1, 3600)},
        {K::TimeRefreshNativeAds, Number("TimeRefreshNativeAds", 30, 1, 3600)},
        {K::DelayShowAdsBreak, Number("DelayShowAdsBreak", 90, 1, 3600)},
        {K::IsOffNativeAds, Flag("IsOffNativeAds", false)},
        {K::VersionOffMode, Text("VersionOffMode")},
        {K::SortMode, Text("SortMode", "Mode4,Mode2,Mode1,Mode3,Mode8,Mode7,Mode5,Mode6")},
        {K::OffBannerMax, Flag("OffBannerMax", false)},
        {K::IsShuffleBeatAudition, Flag("IsShuffleBeatAudition", true)},
        {K::OffTutorialBasicMode, Flag("OffTutorialBasicMode", false)},
        {K::IsSetSpecialArtHomeIOS, Flag("IsSetSpecialArtHomeIOS", false)},
        {K::IsUseSnakeMoveTypeSnap, Flag("IsUseSnakeMoveTypeSnap", false)},
        {K::IsOffShowRateBackHome, Flag("IsOffShowRateBackHome", false)},
    };
}

}  // namespace

// The table is a function-local static, so callers may keep the reference, and a first call made
// during another file's static initialisation still finds it filled.
const std::map<FirebaseRemoteKey, RemoteKeyEntry>& dictKeysFirebaseConfig() {
    static const std::map<FirebaseRemoteKey, RemoteKeyEntry> table = BuildTable();
    return table;
}

// These texts are not the remote keys: InterDelay gives "InterDelay" here but "inter_delay" in the
// table, so the result cannot be used to ask the service for a value.
const char* ToString(FirebaseRemoteKey key) {
    switch (key) {
        case FirebaseRemoteKey::InterDelay:
            return "InterDelay";
        case FirebaseRemoteKey::TurnOffFomatCollapsible:
            return "TurnOffFomatCollapsible";
        case FirebaseRemoteKey::CollapsibleDelay:
            return "CollapsibleDelay";
        case FirebaseRemoteKey::TurnOffBannerAdmob:
            return "TurnOffBannerAdmob";
        case FirebaseRemoteKey::IsUnlockAllItem:
            return "IsUnlockAllItem";
        case FirebaseRemoteKey::VersionGameUnlockAllItem:
            return "VersionGameUnlockAllItem";
        case FirebaseRemoteKey::IsOffAds:
            return "IsOffAds";
        case FirebaseRemoteKey::VersionGameOffAds:
            return "VersionGameOffAds";
        case FirebaseRemoteKey::IsShowInterDragItem:
            return "IsShowInterDragItem";
        case FirebaseRemoteKey::DelayShowInterDragItem:
            return "DelayShowInterDragItem";
        case FirebaseRemoteKey::OffMode:
            return "OffMode";
        case FirebaseRemoteKey::DelayShowCollapGameplay:
            return "DelayShowCollapGameplay";
        case FirebaseRemoteKey::TimeRefreshNativeAds:
            return "TimeRefreshNativeAds";
        case FirebaseRemoteKey::DelayShowAdsBreak:
            return "DelayShowAdsBreak";
        case FirebaseRemoteKey::IsOffNativeAds:
            return "IsOffNativeAds";
        case FirebaseRemoteKey::VersionOffMode:
            return "VersionOffMode";
        case FirebaseRemoteKey::SortMode:
            return "SortMode";
        case FirebaseRemoteKey::OffBannerMax:
            return "OffBannerMax";
        case FirebaseRemoteKey::IsShuffleBeatAudition:
            return "IsShuffleBeatAudition";
        case FirebaseRemoteKey::OffTutorialBasicMode:
            return "OffTutorialBasicMode";
        case FirebaseRemoteKey::IsSetSpecialArtHomeIOS:
            return "IsSetSpecialArtHomeIOS";
        case FirebaseRemoteKey::IsUseSnakeMoveTypeSnap:
            return "IsUseSnakeMoveTypeSnap";
        case FirebaseRemoteKey::IsOffShowRateBackHome:
            return "IsOffShowRateBackHome";
    }
    // Reached only by a number cast to the enum that matches no enumerator. With no default label
    // above, the compiler can warn when a new enumerator lacks its case.
    return "?";
}

}  // namespace game
