// SimulatedBannerView: BannerView of the simulated AdMob network, drawn by the AdOverlay as
// "AdCollapBanner" (with "AdCollapExpanded" while a collapsible ad is expanded). Shown when it
// loads unless hidden; a load replaces the ad on screen. Calls after Destroy, or after the SDK is
// gone, do nothing.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/AdViewPosition.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/SimulatedAdNetwork.h"

namespace engine {
class GameObject;
}

namespace sdk {

class SimulatedBannerView final : public BannerView,
                                  public std::enable_shared_from_this<SimulatedBannerView> {
  public:
    SimulatedBannerView(SimulatedAdNetwork& network, std::weak_ptr<void> sdkAlive, std::string unit,
                        AdSize size, AdViewPosition position);
    ~SimulatedBannerView() override;

    void SetListener(BannerViewListener listener) override { listener_ = std::move(listener); }
    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;

    bool IsCollapsible() const override { return loaded_ && collapsible_; }
    float GetHeightInPixels() const override;
    float GetWidthInPixels() const override;
    const std::string& adUnitId() const override { return unit_; }

    // Tests and the overlay: the strip on screen, whether it is expanded, and the collapse a tap on
    // "bt_collapse_ad" makes.
    engine::GameObject* view() const { return object_.get(); }
    bool expanded() const { return expanded_; }
    void Collapse();

  private:
    bool Usable() const { return !destroyed_ && !sdkAlive_.expired(); }
    AdFormat JournalFormat() const {
        return requestedCollapsible_ ? AdFormat::CollapBanner : AdFormat::Banner;
    }
    void OnLoaded(const std::optional<AdError>& error);
    void BecameVisible();
    void BecameVisibleSoon();
    void Expand();
    void RemoveObject();

    SimulatedAdNetwork& network_;
    std::weak_ptr<void> sdkAlive_;
    std::string unit_;
    AdSize size_;
    AdViewPosition position_;
    BannerViewListener listener_;
    bool requestedCollapsible_ = false;
    bool collapsible_ = false;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
    bool impressionCounted_ = false;
    bool expandedOnce_ = false;
    bool expanded_ = false;
    SimulatedAdNetwork::TimerId loadTimer_ = 0;
    SimulatedAdNetwork::TimerId collapseTimer_ = 0;
    engine::WeakRef<engine::GameObject> object_;
};

}  // namespace sdk
