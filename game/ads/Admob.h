// Admob: the adapter for the Google AdMob SDK. The game takes two formats from it: the collapsible
// banner at the bottom of the screen, which shares the bottom edge with the MAX banner, and native
// ads for the facade's holder. It starts the SDK, requests the collapsible banner as soon as the SDK
// is ready, decides which of the two banners stays visible, loads native ads on demand and reports
// the revenue of every impression. Nothing is requested before the SDK reports it is ready; failed
// loads are only logged (the facade's timers ask again). Events arrive on the main thread.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdsType.h"
#include "game/ads/BaseAds.h"
#include "game/remoteconfig/FirebaseRemoteKey.h"

namespace sdk {
class AdMobSdk;
class BannerView;
class NativeAd;
struct AdRequest;
struct AdValue;
}  // namespace sdk

namespace game {

class GameMgr;

class Admob : public BaseAds {
  public:
    // `sdk` must outlive the adapter.
    Admob(GameMgr* gameMgr, sdk::AdMobSdk& sdk);
    ~Admob() override;

    std::map<AdditionAdsType, std::shared_ptr<sdk::BannerView>> bannerCollapsibleView;
    std::map<AdditionAdsType, bool> dictBannerCollapsibleLoaded;
    std::shared_ptr<sdk::NativeAd> _nativeAd;

    void Init() override;
    void RequestCollapsibleBanner(AdditionAdsType variant) override;
    void ShowCollapBanner(AdditionAdsType variant) override;
    void HideCollapBanner(AdditionAdsType variant) override;
    bool IsBannerCollapLoaded(AdditionAdsType variant) override;
    float GetHeightBanner(AdditionAdsType variant, bool isCollapsible) override;
    float GetWidthBanner(AdditionAdsType variant, bool isCollapsible) override;
    void RequestNativeAd(NativeAdCallback callback) override;
    // While a popup of the game is open, an expanded collapsible banner is hidden (a banner over a
    // popup's buttons takes taps meant for the game) and shown again, still expanded, once none is.
    // Called every frame: a banner that loads and opens under a popup is hidden on the next one.
    void KeepExpandedBannerOffPopups(bool popupOpen);
    bool IsCollapExpanded() const { return isCollapExpanded_; }
    void OnNativePaidHandle(const sdk::AdValue& advalueArgs);

    // The collapsible-banner request: with "collapsible" = "bottom" and a fresh
    // "collapsible_request_id" unless TurnOffFomatCollapsible is on.
    sdk::AdRequest BuildCollapsibleRequest() const;
    std::optional<std::string> GetIdAds(AdsType adsType, AdditionAdsType variant) const;

  private:
    void CreateCollapsibleBanner(AdditionAdsType variant, const std::string& unit);
    bool RemoteSwitch(FirebaseRemoteKey key) const;
    bool AdmobBannersAllowed() const;
    sdk::BannerView* CollapsibleView(AdditionAdsType variant) const;

    GameMgr* gameMgr_;
    sdk::AdMobSdk& sdk_;
    bool isInitialized_ = false;
    bool isCollapExpanded_ = false;
    bool isHiddenForPopup_ = false;
    std::shared_ptr<Admob*> self_;
};

}  // namespace game
