/*
 * Plays the life of one banner: load, on-screen strip, one impression per load, an optional
 * expanded panel, and removal. A successful load replaces the strip and schedules a visibility
 * check for a later poll; Show schedules the same check, which counts the impression and may
 * expand the banner. Journal entries are written at once, and the listener's callbacks are posted
 * through the network. Timers and buttons hold weak references, so the view must be owned by a
 * shared_ptr for them to reach it.
 */
#include "sdk/ads/SimulatedBannerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdScreen.h"

namespace sdk {
namespace {

// The expanded part of a collapsible banner: most of the lower screen, as phones show it.
constexpr float kExpandedHeightPerWidth = 0.85f;

}  // namespace

SimulatedBannerView::SimulatedBannerView(SimulatedAdNetwork& network, std::weak_ptr<void> sdkAlive,
                                         std::string unit, AdSize size, AdViewPosition position)
    : network_(network),
      sdkAlive_(std::move(sdkAlive)),
      unit_(std::move(unit)),
      size_(size),
      position_(position) {
    // The adaptive size of the full width comes back in whole points; it still means the full width.
    if (size_.width >= ScreenWidthPoints()) size_.width = AdSize::kFullWidth;
}

// The game may keep the view longer than the SDK; once the token has expired, the network
// reference must not be touched.
SimulatedBannerView::~SimulatedBannerView() {
    if (!sdkAlive_.expired()) {
        network_.Cancel(loadTimer_);
        network_.Cancel(collapseTimer_);
        RemoveObject();
    }
}

float SimulatedBannerView::GetHeightInPixels() const {
    return PointsToPixels(static_cast<float>(size_.height));
}

float SimulatedBannerView::GetWidthInPixels() const {
    if (size_.width == AdSize::kFullWidth) return static_cast<float>(engine::Screen::width());
    return PointsToPixels(static_cast<float>(size_.width));
}

// A new load cancels the pending one, whose outcome is then not reported. The strip on screen
// stays until the new load succeeds. Only the presence of the "collapsible" extra counts, not its
// value.
void SimulatedBannerView::LoadAd(const AdRequest& request) {
    if (!Usable()) return;
    network_.Cancel(loadTimer_);
    requestedCollapsible_ = request.Extra("collapsible").has_value();
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    loadTimer_ = network_.Load(JournalFormat(), unit_, [weak](const std::optional<AdError>& error) {
        if (auto self = weak.lock()) self->OnLoaded(error);
    });
}

void SimulatedBannerView::OnLoaded(const std::optional<AdError>& error) {
    loadTimer_ = 0;
    if (!Usable()) return;
    if (error) {
        if (auto failed = listener_.onAdLoadFailed) network_.Deliver([failed, e = *error] { failed(e); });
        return;
    }
    RemoveObject();
    loaded_ = true;
    // The setting is read when the load finishes, not when it was requested.
    collapsible_ = requestedCollapsible_ && network_.settings().collapsible;
    impressionCounted_ = expandedOnce_ = expanded_ = false;
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    engine::GameObject* strip = network_.overlay().BuildView(
        "AdCollapBanner", AdCreative::Next(), position_,
        {size_.width == AdSize::kFullWidth ? -1.0f : GetWidthInPixels(), GetHeightInPixels()}, [weak] {
            auto self = weak.lock();
            if (!self || !self->Usable()) return;
            self->network_.Record(self->JournalFormat(), "clicked", self->unit_);
            self->network_.Deliver(self->listener_.onAdClicked);
        });
    // A Hide made before the load finished carries over to the new strip.
    strip->SetActive(visible_);
    object_ = strip;
    network_.Deliver(listener_.onAdLoaded);
    BecameVisibleSoon();
}

// On the next frame, after the game's onAdLoaded had its say: a banner hidden there is never seen.
void SimulatedBannerView::BecameVisibleSoon() {
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    network_.After(0, [weak] {
        if (auto self = weak.lock(); self && self->Usable() && self->visible_) self->BecameVisible();
    });
}

// Repeated Show calls can bring several checks here; impressionCounted_ limits the impression and
// its revenue to once per load, and expandedOnce_ does the same for the expansion.
void SimulatedBannerView::BecameVisible() {
    if (!loaded_) return;
    if (!impressionCounted_) {
        impressionCounted_ = true;
        const double revenue = network_.settings().RevenueOf(JournalFormat());
        network_.Record(JournalFormat(), "shown", unit_, {{"collapsible", collapsible_}});
        network_.Record(JournalFormat(), "revenue", unit_, {{"revenue", revenue}, {"currency", "USD"}});
        network_.Deliver(listener_.onAdImpressionRecorded);
        if (auto paid = listener_.onAdPaid) {
            // Revenue becomes whole millionths of a dollar, and adding 0.5 rounds instead of
            // truncating: 0.0125 gives 12500.
            AdValue value{static_cast<int64_t>(revenue * 1e6 + 0.5), "USD", AdValue::Precision::Precise};
            network_.Deliver([paid, value] { paid(value); });
        }
    }
    if (collapsible_ && !expandedOnce_) Expand();
}

void SimulatedBannerView::Expand() {
    engine::GameObject* strip = object_.get();
    if (!strip) return;
    expandedOnce_ = expanded_ = true;
    std::weak_ptr<SimulatedBannerView> weak = weak_from_this();
    // The panel's height follows the banner's width: 1080 pixels wide gives 918 high.
    network_.overlay().BuildExpanded(
        strip, AdCreative::Next(), GetWidthInPixels() * kExpandedHeightPerWidth,
        [weak] {
            if (auto self = weak.lock()) self->Collapse();
        },
        [weak] {
            auto self = weak.lock();
            if (!self || !self->Usable()) return;
            self->network_.Record(self->JournalFormat(), "clicked", self->unit_);
            self->network_.Deliver(self->listener_.onAdClicked);
        });
    network_.Record(JournalFormat(), "fullScreenOpened", unit_);
    network_.Deliver(listener_.onFullScreenContentOpened);
    const double autoClose = network_.settings().autoCloseSeconds;
    if (autoClose > 0)
        collapseTimer_ = network_.After(autoClose, [weak] {
            if (auto self = weak.lock()) self->Collapse();
        });
}

// Reached from the close button or the timer; expanded_ lets only the first through, so one
// closing is recorded once. Cancelling the timer that is running is harmless, as Poll has already
// erased it.
void SimulatedBannerView::Collapse() {
    if (!Usable() || !expanded_) return;
    expanded_ = false;
    network_.Cancel(collapseTimer_);
    collapseTimer_ = 0;
    if (engine::GameObject* strip = object_.get())
        for (size_t i = 0; i < strip->childCount(); ++i)
            if (strip->child(i)->name() == "AdCollapExpanded")
                network_.overlay().world().Destroy(strip->child(i));
    network_.Record(JournalFormat(), "fullScreenClosed", unit_);
    network_.Deliver(listener_.onFullScreenContentClosed);
}

// Before a load has finished, the scheduled check does nothing and OnLoaded schedules its own. For
// a banner loaded while hidden, this call is what leads to its impression.
void SimulatedBannerView::Show() {
    if (!Usable()) return;
    network_.Record(JournalFormat(), "show", unit_);
    visible_ = true;
    if (engine::GameObject* strip = object_.get(); strip && !strip->activeSelf()) strip->SetActive(true);
    BecameVisibleSoon();
}

// The strip and the loaded state are kept, so Show can bring the same ad back. A check already
// scheduled finds visible_ false and counts nothing.
void SimulatedBannerView::Hide() {
    if (!Usable()) return;
    network_.Record(JournalFormat(), "hide", unit_);
    visible_ = false;
    if (engine::GameObject* strip = object_.get(); strip && strip->activeSelf()) strip->SetActive(false);
}

void SimulatedBannerView::Destroy() {
    if (!Usable()) return;
    destroyed_ = true;
    network_.Cancel(loadTimer_);
    network_.Cancel(collapseTimer_);
    RemoveObject();
    network_.Record(JournalFormat(), "destroyed", unit_);
    // Drops the view's own callbacks. Events already passed to Deliver hold separate copies and
    // are not withdrawn.
    listener_ = {};
}

// The strip may already have been destroyed elsewhere, leaving nothing to remove. Resetting
// object_ keeps later calls from reaching the old strip.
void SimulatedBannerView::RemoveObject() {
    if (engine::GameObject* strip = object_.get()) network_.overlay().world().Destroy(strip);
    object_.reset();
}

}  // namespace sdk
