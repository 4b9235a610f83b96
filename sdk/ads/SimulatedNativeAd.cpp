/*
 * Ties a native ad to the game objects that display it and reports its impression and clicks.
 * Registering a view stores it in its slot and hands it to the SDK for tap tracking;
 * CheckImpression then watches those slots until one is active and records the revenue once.
 * Registration, impressions and clicks stop when the SDK's token has expired, which is tested
 * before sdk_ is used.
 */
#include "sdk/ads/SimulatedNativeAd.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "sdk/ads/NativeAdArt.h"
#include "sdk/ads/SimulatedAdMobSdk.h"

namespace sdk {
namespace {

const char* ViewName(SimulatedNativeAd::View view) {
    switch (view) {
        case SimulatedNativeAd::View::Icon:
            return "icon";
        case SimulatedNativeAd::View::AdChoices:
            return "adChoices";
        case SimulatedNativeAd::View::Body:
            return "body";
        case SimulatedNativeAd::View::Headline:
            return "headline";
        case SimulatedNativeAd::View::Advertiser:
            return "advertiser";
        default:
            return "callToAction";
    }
}

}  // namespace

SimulatedNativeAd::SimulatedNativeAd(SimulatedAdMobSdk& sdk, std::weak_ptr<void> sdkAlive, std::string unit,
                                     const AdCreative& creative, NativeAdLoadListener listener)
    : sdk_(sdk),
      sdkAlive_(std::move(sdkAlive)),
      unit_(std::move(unit)),
      creative_(creative),
      icon_(MakeNativeAdIcon(creative.color)),
      listener_(std::move(listener)) {}

engine::SpritePtr SimulatedNativeAd::GetAdChoicesLogoTexture() const {
    return AdChoicesLogo();
}

bool SimulatedNativeAd::Register(View view, engine::GameObject* object) {
    if (!object || sdkAlive_.expired()) return false;
    // One slot per kind of view, indexed by the enum: registering a second headline replaces the
    // first.
    views_[static_cast<size_t>(view)] = object;
    // A registered view takes taps, as the phone SDK makes it clickable.
    if (auto* graphic = object->GetComponent<engine::Graphic>()) graphic->raycastTarget = true;
    // Needs this ad to be owned by a shared_ptr already.
    sdk_.TrackTaps(object, shared_from_this());
    sdk_.network().Record(AdFormat::NativeAds, "registered", unit_,
                          {{"view", ViewName(view)}, {"object", object->name()}});
    return true;
}

bool SimulatedNativeAd::Owns(const engine::GameObject* object) const {
    for (const auto& v : views_)
        if (v.get() == object && object) return true;
    return false;
}

void SimulatedNativeAd::CheckImpression() {
    if (impressionRecorded_ || sdkAlive_.expired()) return;
    bool onScreen = false;
    for (const auto& v : views_)
        if (engine::GameObject* o = v.get(); o && o->activeInHierarchy()) onScreen = true;
    // Nothing is marked yet, so a later call tries again.
    if (!onScreen) return;
    impressionRecorded_ = true;
    SimulatedAdNetwork& network = sdk_.network();
    const double revenue = network.settings().RevenueOf(AdFormat::NativeAds);
    network.Record(AdFormat::NativeAds, "shown", unit_);
    network.Record(AdFormat::NativeAds, "revenue", unit_, {{"revenue", revenue}, {"currency", "USD"}});
    if (paidListener_) {
        // Revenue in millionths, rounded to nearest by adding a half before truncating: 0.00123456
        // gives 1234.56, then 1235.
        AdValue value{static_cast<int64_t>(revenue * 1e6 + 0.5), "USD", AdValue::Precision::Precise};
        network.Deliver([f = paidListener_, value] { f(value); });
    }
}

void SimulatedNativeAd::Click() {
    if (sdkAlive_.expired()) return;
    sdk_.network().Record(AdFormat::NativeAds, "clicked", unit_);
    sdk_.network().Deliver(listener_.onNativeAdClicked);
}

}  // namespace sdk
