/*
 * Turns ad SDK calls into loads, journal records and listener callbacks on the simulated network.
 * Loads requested before initialisation completes are reported as failed. A full-screen ad has a
 * slot per format and unit that goes from loading to ready and is emptied by a show. Banners and
 * medium rectangles share one path: creating a view starts a load, a finished load arms the next
 * one and, on success, swaps the drawn object, and the impression is counted a frame later if the
 * view is still visible.
 */
#include "sdk/ads/SimulatedMaxSdk.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdScreen.h"
#include "sdk/ads/AdSize.h"

namespace sdk {
namespace {

// Gives the label that Info puts in the impression; formats without a case of their own fall to
// "NATIVE".
const char* FormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::MRecBanner:
            return "MREC";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::RewardVideo:
            return "REWARDED";
        case AdFormat::OpenAd:
            return "APPOPEN";
        default:
            return "NATIVE";
    }
}

}  // namespace

SimulatedMaxSdk::~SimulatedMaxSdk() {
    // A view's timer is either its pending load or its next refresh, and both callbacks capture
    // this, so they are cancelled before the maps go.
    for (auto& [key, view] : views_) network_.Cancel(view.timer);
}

void SimulatedMaxSdk::SetSdkInitializedListener(std::function<void()> listener) {
    initializedListener_ = std::move(listener);
}

void SimulatedMaxSdk::InitializeSdk() {
    // A repeated call is ignored both while the start is pending and after it, so the listener is
    // delivered once.
    if (initializing_ || initialized_) return;
    initializing_ = true;
    network_.Record("Sdk", "init");
    // Until this timer fires initialized_ stays false and loads fail. The listener is read when it
    // fires, so one set after InitializeSdk but before then is still used.
    network_.After(network_.settings().initSeconds, [this] {
        initialized_ = true;
        network_.Record("Sdk", "initialized");
        network_.Deliver(initializedListener_);
    });
}

void SimulatedMaxSdk::SetListener(AdFormat format, MaxAdListener listener) {
    listeners_[format] = std::move(listener);
}

// Returns a copy, with empty callbacks for a format that has no listener, so callers test the
// callback they need and not the listener itself.
MaxAdListener SimulatedMaxSdk::ListenerOf(AdFormat format) const {
    auto it = listeners_.find(format);
    return it == listeners_.end() ? MaxAdListener{} : it->second;
}

// Revenue defaults to 0 in the header, so load and click reports carry 0 unless the caller passes
// or sets the amount.
AdImpression SimulatedMaxSdk::Info(AdFormat format, const std::string& unit, const std::string& placement,
                                   double revenue) const {
    return AdImpression{kServingNetwork, unit, placement, format, FormatLabel(format), revenue, "exact"};
}

// Journals a request and its failure as a pair. No slot or view is stored, so the same call made
// after initialisation starts afresh.
void SimulatedMaxSdk::FailLoadBeforeInit(AdFormat format, const std::string& unit) {
    network_.Record(format, "request", unit);
    network_.Record(format, "loadFailed", unit, {{"error", ToString(AdErrorCode::InternalError)}});
    if (auto failed = ListenerOf(format).onLoadFailed)
        network_.Deliver([failed, unit] {
            failed(unit, AdError{AdErrorCode::InternalError, "the SDK is not initialised"});
        });
}

// ---- full-screen ads

void SimulatedMaxSdk::LoadFullScreen(AdFormat format, const std::string& unit) {
    if (!initialized_) return FailLoadBeforeInit(format, unit);
    // Keyed by format as well as unit, so the same id used for two formats has two independent
    // slots.
    FullScreenUnit& slot = fullScreen_[{format, unit}];
    if (slot.loading || slot.ready) return;  // one ad per unit, as the real SDK keeps
    slot.loading = true;
    network_.Load(format, unit, [this, format, unit](const std::optional<AdError>& error) {
        // The slot is found again by key when the result arrives. Both flags are settled before
        // the callback is queued, so a handler that calls IsReady sees the outcome, and one that
        // reloads after a failure is not blocked by loading.
        FullScreenUnit& s = fullScreen_[{format, unit}];
        s.loading = false;
        s.ready = !error;
        MaxAdListener l = ListenerOf(format);
        if (error) {
            if (l.onLoadFailed) network_.Deliver([f = l.onLoadFailed, unit, e = *error] { f(unit, e); });
        } else if (l.onLoaded) {
            network_.Deliver([f = l.onLoaded, unit, info = Info(format, unit)] { f(unit, info); });
        }
    });
}

bool SimulatedMaxSdk::IsReady(AdFormat format, const std::string& unit) const {
    auto it = fullScreen_.find({format, unit});
    return it != fullScreen_.end() && it->second.ready;
}

// Takes the listener once, at the start, so replacing it while the ad is up does not change who
// hears about this show.
void SimulatedMaxSdk::ShowFullScreen(AdFormat format, const std::string& unit, const std::string& placement) {
    MaxAdListener l = ListenerOf(format);
    const AdImpression info = Info(format, unit, placement);
    SimulatedAdNetwork::FullScreenHandlers h;
    // Set up before the readiness test because both paths use it: the refusal below and a failure
    // reported by the network. It reports info, whose revenue is 0, not the paid copy.
    if (l.onDisplayFailed)
        h.onDisplayFailed = [f = l.onDisplayFailed, unit, info](const AdError& e) { f(unit, e, info); };
    if (!IsReady(format, unit)) {
        network_.Record(format, "show", unit);
        network_.Record(format, "displayFailed", unit,
                        {{"error", ToString(AdErrorCode::FullscreenAdNotReady)}});
        // Queued through Deliver, so the caller's ShowFullScreen returns without its handler
        // having run inside it.
        if (h.onDisplayFailed)
            network_.Deliver([f = h.onDisplayFailed] {
                f(AdError{AdErrorCode::FullscreenAdNotReady, "no ad loaded"});
            });
        return;
    }
    // Cleared before the network is called, so a load requested from one of this show's callbacks
    // is accepted instead of being dropped as already ready.
    fullScreen_[{format, unit}].ready = false;  // a show uses the loaded ad up, whatever happens next
    const double revenue = network_.settings().RevenueOf(format);
    AdImpression paid = info;
    paid.revenue = revenue;
    if (l.onDisplayed) h.onDisplayed = [f = l.onDisplayed, unit, paid] { f(unit, paid); };
    if (l.onRevenuePaid) h.onRevenuePaid = [f = l.onRevenuePaid, unit, paid] { f(unit, paid); };
    if (l.onClicked) h.onClicked = [f = l.onClicked, unit, paid] { f(unit, paid); };
    if (l.onHidden) h.onHidden = [f = l.onHidden, unit, paid] { f(unit, paid); };
    if (l.onRewardReceived)
        h.onRewarded = [f = l.onRewardReceived, unit, paid] { f(unit, AdReward{}, paid); };
    network_.ShowFullScreen(format, unit, placement, std::move(h));
}

// ---- banners and medium rectangles

float SimulatedMaxSdk::GetAdaptiveBannerHeight() const {
    // The result is in points; OnViewLoaded converts it to pixels before drawing.
    return static_cast<float>(AdSize::AnchoredAdaptive(ScreenWidthPoints()).height);
}

void SimulatedMaxSdk::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::Banner, adUnitId, position);
}
void SimulatedMaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, engine::Color color) {
    auto it = views_.find({AdFormat::Banner, adUnitId});
    if (it == views_.end()) return;
    // Kept in the view as well as applied to the current object, because a refresh builds a new
    // object that has to be coloured again.
    it->second.background = color;
    AdOverlay::SetBackground(it->second.object.get(), color);
}
void SimulatedMaxSdk::ShowBanner(const std::string& adUnitId) {
    SetViewVisible(AdFormat::Banner, adUnitId, true);
}
void SimulatedMaxSdk::HideBanner(const std::string& adUnitId) {
    SetViewVisible(AdFormat::Banner, adUnitId, false);
}
void SimulatedMaxSdk::DestroyBanner(const std::string& adUnitId) {
    DestroyView(AdFormat::Banner, adUnitId);
}
void SimulatedMaxSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    CreateView(AdFormat::MRecBanner, adUnitId, position);
}
void SimulatedMaxSdk::ShowMRec(const std::string& adUnitId) {
    SetViewVisible(AdFormat::MRecBanner, adUnitId, true);
}
void SimulatedMaxSdk::HideMRec(const std::string& adUnitId) {
    SetViewVisible(AdFormat::MRecBanner, adUnitId, false);
}
void SimulatedMaxSdk::DestroyMRec(const std::string& adUnitId) {
    DestroyView(AdFormat::MRecBanner, adUnitId);
}

// The view is stored before its load starts, so show, hide and colour calls made while loading are
// remembered. A second create for the same unit leaves the position and the running load as they
// are.
void SimulatedMaxSdk::CreateView(AdFormat format, const std::string& unit, AdViewPosition position) {
    if (!initialized_) return FailLoadBeforeInit(format, unit);
    Key key{format, unit};
    if (views_.count(key)) return;  // one view per unit
    views_[key].position = position;
    LoadView(key);
}

void SimulatedMaxSdk::LoadView(const Key& key) {
    // Keeping the load's id in the view lets DestroyView cancel a load that has not finished.
    views_[key].timer =
        network_.Load(key.first, key.second,
                      [this, key](const std::optional<AdError>& error) { OnViewLoaded(key, error); });
}

void SimulatedMaxSdk::OnViewLoaded(const Key& key, const std::optional<AdError>& error) {
    auto it = views_.find(key);
    // The result is dropped if the view is gone by now.
    if (it == views_.end()) return;
    AdView& view = it->second;
    const auto& [format, unit] = key;
    MaxAdListener l = ListenerOf(format);
    // The SDK loads a fresh ad every refresh period, and tries again after a failure.
    view.timer = network_.After(network_.settings().bannerRefreshSeconds, [this, key] { LoadView(key); });
    if (error) {
        if (l.onLoadFailed) network_.Deliver([f = l.onLoadFailed, unit, e = *error] { f(unit, e); });
        // Returning here leaves the previous ad, if there is one, on screen with its flags
        // unchanged.
        return;
    }
    // The old ad is removed once its replacement has loaded, not when the refresh begins.
    if (engine::GameObject* old = view.object.get()) network_.overlay().world().Destroy(old);
    bool mrec = format == AdFormat::MRecBanner;
    // A rectangle is 300 by 250 points, converted to pixels; a banner's height is converted the
    // same way.
    engine::Vec2 size = mrec ? engine::Vec2{PointsToPixels(300), PointsToPixels(250)}
                             : engine::Vec2{-1, PointsToPixels(GetAdaptiveBannerHeight())};
    const std::string name = mrec ? "AdMRec" : "AdBanner";
    std::weak_ptr<char> alive = alive_;
    view.object = network_.overlay().BuildView(
        name, AdCreative::Next(), view.position, size, [this, alive, format, unit] {
            // The drawn object can outlive this SDK, since the destructor does not remove it, so
            // the tap checks the token before touching members.
            if (alive.expired()) return;
            network_.Record(format, "clicked", unit);
            // The listener is looked up at the time of the tap, so one set after the ad loaded is
            // used.
            if (auto f = ListenerOf(format).onClicked)
                network_.Deliver([f, unit, info = Info(format, unit)] { f(unit, info); });
        });
    AdOverlay::SetBackground(view.object.get(), view.background);
    // A view hidden while its ad was loading stays hidden, because the new object takes the stored
    // flag.
    view.object->SetActive(view.visible);
    view.loaded = true;
    // A refreshed ad is a new impression: a banner that stays visible through two successful loads
    // is counted twice.
    view.impressionCounted = false;
    if (l.onLoaded) network_.Deliver([f = l.onLoaded, unit, info = Info(format, unit)] { f(unit, info); });
    CountImpressionSoon(key);
}

// Counted on the next frame, after the game's handlers of this frame had their say (a rectangle
// hidden in its first onLoaded is never seen, so earns nothing).
void SimulatedMaxSdk::CountImpressionSoon(const Key& key) {
    network_.After(0, [this, key] {
        // The view is looked up again by key, because a handler may have destroyed it since this
        // was scheduled.
        auto it = views_.find(key);
        if (it != views_.end() && it->second.visible) CountImpression(key, it->second);
    });
}

void SimulatedMaxSdk::CountImpression(const Key& key, AdView& view) {
    // Guards against several pending counts for one ad. For example, load, hide and show schedules
    // two, and the second finds impressionCounted set. A view shown before its first load stops at
    // loaded.
    if (view.impressionCounted || !view.loaded) return;
    view.impressionCounted = true;
    const auto& [format, unit] = key;
    const double revenue = network_.settings().RevenueOf(format);
    network_.Record(format, "shown", unit);
    network_.Record(format, "revenue", unit, {{"revenue", revenue}, {"currency", "USD"}});
    MaxAdListener l = ListenerOf(format);
    AdImpression paid = Info(format, unit, {}, revenue);
    if (l.onDisplayed) network_.Deliver([f = l.onDisplayed, unit, paid] { f(unit, paid); });
    if (l.onRevenuePaid) network_.Deliver([f = l.onRevenuePaid, unit, paid] { f(unit, paid); });
}

void SimulatedMaxSdk::SetViewVisible(AdFormat format, const std::string& unit, bool visible) {
    auto it = views_.find({format, unit});
    if (it == views_.end()) return;
    AdView& view = it->second;
    network_.Record(format, visible ? "show" : "hide", unit);
    // The flag is stored even when there is no object yet; OnViewLoaded applies it to the one it
    // builds.
    view.visible = visible;
    if (engine::GameObject* object = view.object.get(); object && object->activeSelf() != visible)
        object->SetActive(visible);
    if (visible) CountImpressionSoon(it->first);
}

void SimulatedMaxSdk::DestroyView(AdFormat format, const std::string& unit) {
    auto it = views_.find({format, unit});
    if (it == views_.end()) return;
    // Cancelled before the entry is erased, since a later refresh would recreate the view through
    // views_[key].
    network_.Cancel(it->second.timer);
    if (engine::GameObject* object = it->second.object.get()) network_.overlay().world().Destroy(object);
    // Colour, visibility and position go with the entry, so creating the unit again starts from
    // the defaults.
    views_.erase(it);
    network_.Record(format, "destroyed", unit);
}

// Null for an unknown unit and also for a view whose first ad has not loaded.
engine::GameObject* SimulatedMaxSdk::ViewObject(AdFormat format, const std::string& unit) const {
    auto it = views_.find({format, unit});
    return it == views_.end() ? nullptr : it->second.object.get();
}

}  // namespace sdk
