// AdSimulationSettings: how one simulated network behaves. Defaults come from the configuration's
// "adSimulation.applovin" / "adSimulation.admob" objects; the driver's
//   {"cmd":"ads","network":"applovin"|"admob","set":{...}}
// changes them while the game runs, taking effect at the next request or show.
//
// Keys (all optional):
//   "fill": bool               false: every load fails with "error"
//   "error": code name         the load error when fill is false (AdErrorCode names, "NoFill" first)
//   "displayError": code name  "" (none) or a code: every full-screen show fails to display with it
//   "reward": "grant"|"close"  "close": rewarded videos never grant (the player skips them)
//   "loadSeconds": S           real seconds from a load request to its answer
//   "initSeconds": S           real seconds from initialisation to its completion event
//   "autoCloseSeconds": S      0: off; else a shown full-screen ad (or an expanded collapsible banner)
//                              closes itself after S real seconds, as its player would. A rewarded
//                              video with "grant" is closed no earlier than its end, so it grants.
//   "countdownSeconds": S      the close button of a full-screen ad appears after S seconds
//   "rewardSeconds": S         a rewarded video's length; closing it earlier grants nothing
//   "bannerRefreshSeconds": S  banners and medium rectangles load a fresh ad every S seconds
//   "collapsible": bool        whether a banner requested with the "collapsible" extra is served as
//                              a collapsible one
//   "revenueUsd": {format name: dollars}   what one impression of a format earns
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "sdk/ads/AdErrorCode.h"
#include "sdk/ads/AdFormat.h"

namespace sdk {

enum class RewardOutcome { Grant, Close };

struct AdSimulationSettings {
    bool fill = true;
    AdErrorCode error = AdErrorCode::NoFill;
    bool displayFails = false;
    AdErrorCode displayError = AdErrorCode::InternalError;
    RewardOutcome reward = RewardOutcome::Grant;
    double loadSeconds = 0.5;
    double initSeconds = 0.3;
    double autoCloseSeconds = 0;
    double countdownSeconds = 3;
    double rewardSeconds = 5;
    double bannerRefreshSeconds = 30;
    bool collapsible = true;
    std::map<AdFormat, double> revenueUsd = DefaultRevenue();

    double RevenueOf(AdFormat format) const;
    static std::map<AdFormat, double> DefaultRevenue();

    // Lays the keys of `set` over these settings. Throws std::invalid_argument naming the key and
    // what it must be; on a throw nothing has changed.
    void Apply(const nlohmann::json& set);
    nlohmann::json ToJson() const;
};

}  // namespace sdk
