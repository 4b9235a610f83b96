// AdOverlay: draws the simulated ads over the game, on the canvas object "AdsCanvas" (sorting order
// 1000, above every game canvas, kept across scene changes, made again if something destroys it).
// Every ad carries an "Ad" badge ("img_ad_badge"), the test advertiser ("txt_ad_advertiser"), a
// headline ("txt_ad_headline") and a call-to-action ("bt_ad_cta").
//
//   "AdFullScreen"    interstitial / rewarded / app-open: the whole screen, taking every touch;
//                     "txt_ad_countdown", and "bt_close_ad" which starts hidden
//   "AdBanner", "AdMRec", "AdCollapBanner"   strips and rectangles; the whole ad is one tap target
//   "AdCollapExpanded" the expanded part of a collapsible banner, with "bt_collapse_ad"
//
// Sizes are given in screen pixels and converted to canvas units. It also knows which network's
// full-screen ad holds the screen, so that two never show at once. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdViewPosition.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace sdk {

class AdOverlay {
  public:
    static constexpr int kSortingOrder = 1000;
    static constexpr const char* kCanvasName = "AdsCanvas";
    static constexpr const char* kViewLayer = "AdViews";              // banners, rectangles
    static constexpr const char* kFullScreenLayer = "AdFullScreens";  // drawn over the views

    explicit AdOverlay(engine::World& world) : world_(world) {}
    // Takes the ads off the screen with it.
    ~AdOverlay();
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    engine::GameObject* canvas();
    float PixelsToCanvas(float pixels);

    engine::GameObject* BuildFullScreen(const AdCreative& creative, const std::string& kind,
                                        std::function<void()> onCta, std::function<void()> onClose);
    static void SetCountdown(engine::GameObject* fullScreen, const std::string& text);
    static void ShowCloseButton(engine::GameObject* fullScreen, bool shown);

    // A strip or rectangle of `sizePixels` (x < 0: the full width) at `position`.
    engine::GameObject* BuildView(const std::string& name, const AdCreative& creative,
                                  AdViewPosition position, engine::Vec2 sizePixels,
                                  std::function<void()> onClick);
    static void SetBackground(engine::GameObject* view, engine::Color color);
    // The expanded part above a collapsible strip, `heightPixels` tall.
    engine::GameObject* BuildExpanded(engine::GameObject* strip, const AdCreative& creative,
                                      float heightPixels, std::function<void()> onCollapse,
                                      std::function<void()> onClick);

    // Who holds the screen with a full-screen ad (null: nobody).
    const void* fullScreenOwner() const { return fullScreenOwner_; }
    void SetFullScreenOwner(const void* owner) { fullScreenOwner_ = owner; }

    engine::World& world() { return world_; }

  private:
    engine::GameObject* layer(const char* name);

    engine::World& world_;
    engine::WeakRef<engine::GameObject> canvas_;
    const void* fullScreenOwner_ = nullptr;
};

}  // namespace sdk
