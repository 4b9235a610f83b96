// FirebaseRemoteKey: every value the publisher tunes after release, and dictKeysFirebaseConfig, the
// table from each to its remote key and built-in default. Remote keys are exact texts: OffMode is
// published as "OffMode2" and InterDelay as "inter_delay". Numbers default to whole numbers, texts
// to the empty text.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "sdk/remoteconfig/RemoteConfigService.h"
#include "sdk/remoteconfig/RemoteValue.h"

namespace game {

enum class FirebaseRemoteKey {
    InterDelay = 0,
    TurnOffFomatCollapsible = 1,
    CollapsibleDelay = 2,
    TurnOffBannerAdmob = 3,
    IsUnlockAllItem = 4,
    VersionGameUnlockAllItem = 5,
    IsOffAds = 6,
    VersionGameOffAds = 7,
    IsShowInterDragItem = 8,
    DelayShowInterDragItem = 9,
    OffMode = 10,
    DelayShowCollapGameplay = 11,
    TimeRefreshNativeAds = 12,
    DelayShowAdsBreak = 13,
    IsOffNativeAds = 14,
    VersionOffMode = 15,
    SortMode = 16,
    OffBannerMax = 17,
    IsShuffleBeatAudition = 18,
    OffTutorialBasicMode = 19,
    IsSetSpecialArtHomeIOS = 20,
    IsUseSnakeMoveTypeSnap = 21,
    IsOffShowRateBackHome = 22,
};

struct RemoteKeyEntry {
    std::string remoteKey;
    sdk::RemoteValue defaultValue;
    // Numbers only: the values the publisher may set; anything outside keeps the value in force.
    std::optional<sdk::RemoteRange> range;
};

// Filled once, on first use; ordered by enumerator.
const std::map<FirebaseRemoteKey, RemoteKeyEntry>& dictKeysFirebaseConfig();

// The enumerator's own name ("OffMode"), for log lines.
const char* ToString(FirebaseRemoteKey key);

}  // namespace game
