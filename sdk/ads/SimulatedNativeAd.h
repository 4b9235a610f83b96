// SimulatedNativeAd: one native ad of the simulated AdMob network: a creative's texts, an icon
// drawn in its colour and the AdChoices mark; the game's registered views (weakly held); the
// impression (recorded once, with the paid event) and the taps on registered views.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdMobSdk.h"
#include "sdk/ads/NativeAd.h"

namespace sdk {

class SimulatedAdMobSdk;

class SimulatedNativeAd final : public NativeAd, public std::enable_shared_from_this<SimulatedNativeAd> {
  public:
    enum class View { Icon, AdChoices, Body, Headline, Advertiser, CallToAction };

    SimulatedNativeAd(SimulatedAdMobSdk& sdk, std::weak_ptr<void> sdkAlive, std::string unit,
                      const AdCreative& creative, NativeAdLoadListener listener);

    engine::SpritePtr GetIconTexture() const override { return icon_; }
    engine::SpritePtr GetAdChoicesLogoTexture() const override;
    std::string GetBodyText() const override { return creative_.body; }
    std::string GetHeadlineText() const override { return creative_.headline; }
    std::string GetAdvertiserText() const override { return creative_.advertiser; }
    std::string GetCallToActionText() const override { return creative_.callToAction; }

    bool RegisterIconImageGameObject(engine::GameObject* object) override {
        return Register(View::Icon, object);
    }
    bool RegisterAdChoicesLogoGameObject(engine::GameObject* object) override {
        return Register(View::AdChoices, object);
    }
    bool RegisterBodyTextGameObject(engine::GameObject* object) override {
        return Register(View::Body, object);
    }
    bool RegisterHeadlineTextGameObject(engine::GameObject* object) override {
        return Register(View::Headline, object);
    }
    bool RegisterAdvertiserTextGameObject(engine::GameObject* object) override {
        return Register(View::Advertiser, object);
    }
    bool RegisterCallToActionGameObject(engine::GameObject* object) override {
        return Register(View::CallToAction, object);
    }

    void SetPaidListener(std::function<void(const AdValue& value)> listener) override {
        paidListener_ = std::move(listener);
    }
    const std::string& adUnitId() const override { return unit_; }
    bool impressionRecorded() const override { return impressionRecorded_; }

    // Called by the SDK each frame: records the impression once a registered view is on screen.
    void CheckImpression();
    // A tap on one of its registered views.
    void Click();
    bool Owns(const engine::GameObject* object) const;

  private:
    bool Register(View view, engine::GameObject* object);

    SimulatedAdMobSdk& sdk_;
    std::weak_ptr<void> sdkAlive_;
    std::string unit_;
    AdCreative creative_;
    engine::SpritePtr icon_;
    NativeAdLoadListener listener_;
    std::function<void(const AdValue&)> paidListener_;
    std::array<engine::WeakRef<engine::GameObject>, 6> views_;
    bool impressionRecorded_ = false;
};

}  // namespace sdk
