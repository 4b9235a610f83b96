/*
 * Sends analytics events and ad revenue to the two reporting services. Each report looks its
 * service up at the time of the call: an override set through UseServices wins, then the services
 * of the current run, and with neither the report is dropped. The event overloads and the Firebase
 * revenue reports all turn their input into one parameter list and end in a single LogEvent call.
 * The Adjust reports fill an AdRevenueRecord and go to the attribution service instead.
 */
#include "game/services/AnalyticsLogMgr.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/EnumText.h"
#include "sdk/ads/AdImpression.h"
#include "sdk/ads/AdValue.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace game {
namespace {

// Plain pointers that are not owned here: whoever sets them must keep the services alive until
// they are replaced. Null means that no override is set for that service.
struct Override {
    sdk::AnalyticsService* analytics = nullptr;
    sdk::AttributionService* attribution = nullptr;
};

Override& Overrides() {
    static Override o;
    return o;
}

// One flag covers both services, so a run logs a single line, for whichever service was found
// missing first, instead of one for each report.
void NoteMissing(const char* what) {
    static bool noted = false;
    if (noted) return;
    noted = true;
    engine::log::Info(std::string("ANALYTICS: no ") + what + " service in this run; reports are dropped");
}

// Nothing is cached, so a service that becomes available later in the run is used from the next
// report on.
sdk::AnalyticsService* Analytics() {
    if (Overrides().analytics) return Overrides().analytics;
    if (sdk::AnalyticsServices* services = sdk::AnalyticsServices::Current()) return &services->analytics();
    NoteMissing("analytics");
    return nullptr;
}

sdk::AttributionService* Attribution() {
    if (Overrides().attribution) return Overrides().attribution;
    if (sdk::AnalyticsServices* services = sdk::AnalyticsServices::Current()) return &services->attribution();
    NoteMissing("attribution");
    return nullptr;
}

// Accepts any container that has size() and holds name and value pairs, which lets the initializer
// list, the vector and the map share one conversion.
template <class Pairs>
std::vector<sdk::AnalyticsParameter> TextParameters(const Pairs& pairs) {
    std::vector<sdk::AnalyticsParameter> parameters;
    parameters.reserve(pairs.size());
    for (const auto& [name, value] : pairs) parameters.emplace_back(name, value);
    return parameters;
}

// AdMob values arrive in micros of their currency.
double AdmobRevenue(const sdk::AdValue& value) {
    // 1250000 micros give 1.25. Dividing in double keeps the precision that the single-precision
    // figure in AdjustTrackRevenue gives up.
    return static_cast<double>(value.valueMicros) / 1000000.0;
}

}  // namespace

void AnalyticsLogMgr::FireBaseLogEvent(const std::string& name) {
    // The vector type is spelled out because a bare {} could match more than one overload.
    FireBaseLogEvent(name, std::vector<sdk::AnalyticsParameter>{});
}

void AnalyticsLogMgr::FireBaseLogEvent(const std::string& name,
                                       const std::vector<sdk::AnalyticsParameter>& parameters) {
    if (sdk::AnalyticsService* analytics = Analytics()) analytics->LogEvent(name, parameters);
}

void AnalyticsLogMgr::FireBaseLogEvent(const std::string& name, std::initializer_list<TextPair> pairs) {
    FireBaseLogEvent(name, TextParameters(pairs));
}

void AnalyticsLogMgr::FireBaseLogEvent(const std::string& name, const std::vector<TextPair>& pairs) {
    FireBaseLogEvent(name, TextParameters(pairs));
}

// The impression's revenue is passed on unscaled and labelled USD, unlike the AdMob overload,
// which converts micros and takes the currency from the value.
void AnalyticsLogMgr::AdjustTrackRevenue(const sdk::AdImpression& impression) {
    sdk::AttributionService* attribution = Attribution();
    if (!attribution) return;
    sdk::AdRevenueRecord record;
    record.source = "applovin_max_sdk";
    record.revenue = impression.revenue;
    record.currency = "USD";
    record.network = impression.networkName;
    record.adUnit = impression.adUnitId;
    record.placement = impression.placement;
    attribution->TrackAdRevenue(record);
}

// Network, ad unit and placement are not set, so they keep the record's own defaults. The float
// step changes small digits: 100000 micros become about 0.1000000015, not the 0.1 that
// FirebaseTrackRevenue sends.
void AnalyticsLogMgr::AdjustTrackRevenue(const sdk::AdValue& value) {
    sdk::AttributionService* attribution = Attribution();
    if (!attribution) return;
    sdk::AdRevenueRecord record;
    record.source = "admob_sdk";
    // The attribution SDK takes the figure the mobile binding computes: single precision, widened.
    record.revenue = static_cast<double>(static_cast<float>(value.valueMicros) / 1000000.0f);
    record.currency = value.currencyCode;
    attribution->TrackAdRevenue(record);
}

// Uses the same event and parameter names as the AdMob overload, so both ad sources land in one
// event and are told apart by ad_platform.
void AnalyticsLogMgr::FirebaseTrackRevenue(const sdk::AdImpression& impression) {
    FireBaseLogEvent("ad_impression", std::vector<sdk::AnalyticsParameter>{
                                          {"ad_platform", "AppLovin"},
                                          {"ad_source", impression.networkName},
                                          {"ad_unit_name", impression.adUnitId},
                                          {"ad_format", impression.formatLabel},
                                          {"value", impression.revenue},
                                          {"currency", "USD"},
                                      });
}

// The ad value carries neither format nor unit here, so the caller passes both, and the format is
// sent as the enumerator's text.
void AnalyticsLogMgr::FirebaseTrackRevenue(const sdk::AdValue& value, AdsType adsType,
                                           const std::string& adUnitId) {
    FireBaseLogEvent("ad_impression", std::vector<sdk::AnalyticsParameter>{
                                          {"ad_platform", "GoogleAdMobSDK"},
                                          {"ad_source", "Google AdMob"},
                                          {"ad_unit_name", adUnitId},
                                          {"ad_format", EnumToString(adsType)},
                                          {"value", AdmobRevenue(value)},
                                          {"currency", value.currencyCode},
                                      });
}

// The values come from a map, so the parameters are sent in name order, not in the order they were
// added.
void AnalyticsLogMgr::UnityCustomEvent(const std::string& name,
                                       const std::map<std::string, std::string>& values) {
    FireBaseLogEvent(name, TextParameters(values));
}

// Replaces both overrides together; passing null for one sends its reports back to the services of
// the current run.
void AnalyticsLogMgr::UseServices(sdk::AnalyticsService* analytics, sdk::AttributionService* attribution) {
    Overrides() = Override{analytics, attribution};
}

}  // namespace game
