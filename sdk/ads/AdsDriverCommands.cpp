/*
 * Connects the simulated ads to the engine's driver and snapshot. Both hooks keep a lookup
 * function, not a pointer, and call it each time they run, so they can be installed before any ads
 * exist and follow a later replacement.
 */
#include "sdk/ads/AdsDriverCommands.h"

#include <stdexcept>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/driver/Driver.h"
#include "sdk/ads/SimulatedAds.h"

namespace sdk {
namespace {

using nlohmann::json;

SimulatedAdsLookup OrCurrent(SimulatedAdsLookup ads) {
    // An empty lookup falls back to the current instance, which is asked for at each call and not
    // at installation.
    return ads ? ads : SimulatedAdsLookup([] { return SimulatedAds::Current(); });
}

json AdsCommand(SimulatedAds* ads, const json& command) {
    if (!ads) throw std::runtime_error("no ad networks in this run yet");
    if (!command.contains("network") || !command["network"].is_string())
        throw std::runtime_error("\"network\" must be applovin or admob");
    const std::string name = command["network"].get<std::string>();
    try {
        AdSimulationSettings& settings = ads->settings(name);
        if (command.contains("set")) settings.Apply(command["set"]);
        // Built after Apply, so the answer shows the settings now in force.
        return {{"network", name}, {"settings", settings.ToJson()}};
    } catch (const std::invalid_argument& e) {
        // Rethrown with the same text, so a bad setting leaves here as the same exception type as
        // the other command errors.
        throw std::runtime_error(e.what());
    }
}

}  // namespace

void AddAdsDriverCommands(engine::Driver& driver, SimulatedAdsLookup ads) {
    driver.AddCommand(
        "ads", [lookup = OrCurrent(std::move(ads))](const json& c) { return AdsCommand(lookup(), c); });
}

void AddAdsSnapshotSection(engine::Runtime& runtime, SimulatedAdsLookup ads) {
    runtime.AddSnapshotSection([lookup = OrCurrent(std::move(ads))](json& snapshot) {
        if (SimulatedAds* a = lookup()) {
            snapshot["ads"] = a->journal().ToJson();
            snapshot["adsDropped"] = a->journal().dropped();
        }
    });
}

}  // namespace sdk
