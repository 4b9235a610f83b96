// AnalyticsLogMgr: how the game reports what the player does and what each ad impression earned.
// Stateless static functions: gameplay events go to the analytics service; ad revenue goes both to
// the analytics service (as "ad_impression") and to the attribution service (an ad-revenue record).
// Callers never talk to either service directly.
//
// The services are the run's sdk::AnalyticsServices (made by the root at start-up) unless a test
// put others in place with UseServices. With none, events are dropped (one log line says so).
// Main thread only: frame code and the ad adapters' handlers, which run there.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/ads/AdsType.h"
#include "sdk/analytics/AnalyticsParameter.h"

namespace sdk {
class AnalyticsServices;
class AnalyticsService;
class AttributionService;
struct AdImpression;
struct AdValue;
}  // namespace sdk

namespace game {

class AnalyticsLogMgr {
  public:
    using TextPair = std::pair<std::string, std::string>;

    static void FireBaseLogEvent(const std::string& name);
    static void FireBaseLogEvent(const std::string& name,
                                 const std::vector<sdk::AnalyticsParameter>& parameters);
    // One text parameter per (name, value) pair, in order. A braced list picks this form:
    //   AnalyticsLogMgr::FireBaseLogEvent("PlayMode", {{"Type", "Gym"}});
    static void FireBaseLogEvent(const std::string& name, std::initializer_list<TextPair> pairs);
    static void FireBaseLogEvent(const std::string& name, const std::vector<TextPair>& pairs);

    // An AppLovin MAX impression: revenue in US dollars, with its network, unit and placement.
    static void AdjustTrackRevenue(const sdk::AdImpression& impression);
    // An AdMob paid event: micros / 1,000,000 in the event's currency.
    static void AdjustTrackRevenue(const sdk::AdValue& value);
    static void FirebaseTrackRevenue(const sdk::AdImpression& impression);
    static void FirebaseTrackRevenue(const sdk::AdValue& value, AdsType adsType, const std::string& adUnitId);

    // The engine has no analytics of its own: the event goes to the analytics service, its values as
    // text parameters. Nothing in the game calls it.
    static void UnityCustomEvent(const std::string& name,
                                 const std::map<std::string, std::string>& values = {});

    // Services to send to instead of the run's; nulls go back to the run's.
    static void UseServices(sdk::AnalyticsService* analytics, sdk::AttributionService* attribution);
};

}  // namespace game
