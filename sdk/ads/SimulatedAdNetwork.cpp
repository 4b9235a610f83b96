/*
 * Runs the timed life of simulated ads: a load waits out its delay and reports a result decided up
 * front, and a full-screen ad moves from request through display and reward to close. Poll drives
 * this, first running the timers that are due, then advancing the ad on screen. A show takes the
 * overlay's ownership at once, is presented by a zero-delay timer, and is ticked until a close
 * request or a lost view ends it. Journal entries are written immediately, while the game's
 * handlers are posted to the queue.
 */
#include "sdk/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/ads/AdCreative.h"
#include "sdk/ads/AdJournal.h"
#include "sdk/ads/AdOverlay.h"

namespace sdk {

struct SimulatedAdNetwork::Showing {
    AdFormat format;
    std::string unit;
    std::string placement;
    FullScreenHandlers handlers;
    AdSimulationSettings settings;  // as they were when it appeared
    bool presented = false;
    double start = 0;
    // Only a flag, acted on in TickShowing, so a tap on the close button does not destroy the view
    // inside that button's own callback.
    bool closeRequested = false;
    bool rewarded = false;
    bool pausedApplication = false;
    engine::WeakRef<engine::GameObject> view;
};

namespace {

nlohmann::json UnitExtra(const std::string& unit, nlohmann::json extra) {
    if (!unit.empty()) extra["unit"] = unit;
    return extra;
}

const char* KindText(AdFormat format) {
    switch (format) {
        case AdFormat::RewardVideo:
            return "Rewarded video - test ad";
        case AdFormat::OpenAd:
            return "App-open ad - test ad";
        default:
            return "Interstitial - test ad";
    }
}

// Rounds up and stops at 0: 2.1 seconds left reads 3, and -0.4 reads 0.
std::string SecondsLeft(const char* what, double left) {
    return std::string(what) + " " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, left))));
}

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, AdSimulationSettings settings, AdJournal& journal,
                                       MainThreadQueue& queue, AdOverlay& overlay, Clock clock)
    : name_(std::move(name)),
      settings_(std::move(settings)),
      journal_(journal),
      queue_(queue),
      overlay_(overlay),
      clock_(std::move(clock)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    if (overlay_.fullScreenOwner() == this) overlay_.SetFullScreenOwner(nullptr);
    // Never leave the game stuck in the background behind an ad that is gone.
    if (showing_ && showing_->pausedApplication) RestoreApplication();
}

// Ids start at 1, so 0 can stand for no timer. A negative delay counts as 0; either way the action
// waits for a poll and does not run inside this call.
SimulatedAdNetwork::TimerId SimulatedAdNetwork::After(double seconds, std::function<void()> action) {
    TimerId id = nextTimer_++;
    timers_[id] = Timer{Now() + std::max(0.0, seconds), std::move(action)};
    return id;
}

void SimulatedAdNetwork::Cancel(TimerId id) {
    timers_.erase(id);
}

// Collects the due ids before running anything, because an action may add or cancel timers.
// Sorting the pairs puts equal due times in creation order: ids 7 and 4, both due at 1.0, run as
// 4, then 7. Each timer is erased before its action is called, so the action can change the map
// freely.
void SimulatedAdNetwork::Poll() {
    const double now = Now();
    std::vector<std::pair<double, TimerId>> due;
    for (const auto& [id, timer] : timers_)
        if (timer.due <= now) due.emplace_back(timer.due, id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        auto it = timers_.find(id);
        if (it == timers_.end()) continue;  // cancelled by an earlier one
        auto action = std::move(it->second.action);
        timers_.erase(it);
        action();
    }
    if (showing_) TickShowing();
}

void SimulatedAdNetwork::Deliver(std::function<void()> handler) {
    if (handler) queue_.Post(std::move(handler));
}

void SimulatedAdNetwork::Record(const std::string& type, const std::string& event, nlohmann::json extra) {
    journal_.Add(AdJournalEntry{Now(), name_, type, event, std::move(extra)});
}

void SimulatedAdNetwork::Record(AdFormat format, const std::string& event, const std::string& unit,
                                nlohmann::json extra) {
    Record(ToString(format), event, UnitExtra(unit, std::move(extra)));
}

// The first matching failure wins: missing unit, offline, then fill switched off. The result is
// captured here, so settings changed during the wait do not alter it. If the returned timer is
// cancelled, no outcome is recorded and done is not called.
SimulatedAdNetwork::TimerId SimulatedAdNetwork::Load(AdFormat format, const std::string& unit,
                                                     LoadOutcome done) {
    Record(format, "request", unit);
    std::optional<AdError> error;
    if (unit.empty()) {
        error = AdError{AdErrorCode::InvalidRequest, "no ad unit id"};
    } else if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        error = AdError{AdErrorCode::NoNetwork, "the device is offline"};
    } else if (!settings_.fill) {
        error = AdError{settings_.error, "simulated load failure"};
    }
    return After(settings_.loadSeconds, [this, format, unit, error, done = std::move(done)] {
        if (error)
            Record(format, "loadFailed", unit, {{"error", error->codeName()}});
        else
            Record(format, "loaded", unit);
        if (done) done(error);
    });
}

void SimulatedAdNetwork::ShowFullScreen(AdFormat format, const std::string& unit,
                                        const std::string& placement, FullScreenHandlers handlers) {
    Record(format, "show", unit,
           placement.empty() ? nlohmann::json::object() : nlohmann::json{{"placement", placement}});
    std::optional<AdError> error;
    if (overlay_.fullScreenOwner())
        error = AdError{AdErrorCode::FullscreenAdAlreadyShowing, "another full-screen ad is on screen"};
    else if (settings_.displayFails)
        error = AdError{settings_.displayError, "simulated display failure"};
    if (error) {
        Record(format, "displayFailed", unit, {{"error", error->codeName()}});
        if (auto failed = handlers.onDisplayFailed) Deliver([failed, e = *error] { failed(e); });
        return;
    }
    overlay_.SetFullScreenOwner(this);  // held from now, so a second show in this frame fails
    showing_ = std::make_unique<Showing>();
    showing_->format = format;
    showing_->unit = unit;
    showing_->placement = placement;
    showing_->handlers = std::move(handlers);
    // Presentation waits for a later poll even when the show is requested from a timer action,
    // since Poll has already gathered its due list.
    After(0, [this] { Present(); });
}

bool SimulatedAdNetwork::fullScreenShowing() const {
    return showing_ != nullptr;
}

engine::GameObject* SimulatedAdNetwork::fullScreenView() const {
    return showing_ ? showing_->view.get() : nullptr;
}

// An ad asked to close before it is presented still appears: Present records "shown" and
// "revenue", and its first tick then closes it.
void SimulatedAdNetwork::RequestClose() {
    if (showing_) showing_->closeRequested = true;
}

void SimulatedAdNetwork::Present() {
    if (!showing_ || showing_->presented) return;
    Showing& s = *showing_;
    s.presented = true;
    s.start = Now();
    // Copied so that later changes to the settings do not move this ad's reward, countdown or
    // close times.
    s.settings = settings_;
    const AdFormat format = s.format;
    const std::string unit = s.unit;
    std::weak_ptr<char> alive = alive_;
    // The button callbacks may run after this ad or the network is gone, so they carry their own
    // format and unit and test the alive token before using this.
    s.view = overlay_.BuildFullScreen(
        AdCreative::Next(), KindText(format),
        [this, alive, format, unit] {
            if (alive.expired()) return;
            Record(format, "clicked", unit);
            if (showing_) Deliver(showing_->handlers.onClicked);
        },
        [this, alive] {
            if (!alive.expired()) RequestClose();
        });
    engine::ApplicationState& app = engine::Application::Instance();
    if (!app.isPaused()) {
        s.pausedApplication = true;
        app.SetFocused(false);
        app.SetPaused(true);
    }
    Record(format, "shown", unit,
           s.placement.empty() ? nlohmann::json::object() : nlohmann::json{{"placement", s.placement}});
    Deliver(s.handlers.onDisplayed);
    Record(format, "revenue", unit, {{"revenue", settings_.RevenueOf(format)}, {"currency", "USD"}});
    Deliver(s.handlers.onRevenuePaid);
    TickShowing();
}

// Requires showing_ to be set. The reward is checked before auto-close, so an ad reaching both in
// one tick still grants it, while a close requested before this tick forfeits a reward not yet
// given.
void SimulatedAdNetwork::TickShowing() {
    Showing& s = *showing_;
    if (!s.presented) return;
    const double elapsed = Now() - s.start;
    const AdSimulationSettings& cfg = s.settings;
    const bool rewardedVideo = s.format == AdFormat::RewardVideo;
    if (rewardedVideo && !s.rewarded && cfg.reward == RewardOutcome::Grant && elapsed >= cfg.rewardSeconds &&
        !s.closeRequested) {
        s.rewarded = true;
        Record(s.format, "rewarded", s.unit);
        Deliver(s.handlers.onRewarded);
    }
    if (cfg.autoCloseSeconds > 0) {
        // A rewarded video that grants is kept open until its reward time: auto-close at 3 with
        // the reward at 5 closes at 5, while an interstitial with the same settings closes at 3.
        double closeAt = cfg.autoCloseSeconds;
        if (rewardedVideo && cfg.reward == RewardOutcome::Grant)
            closeAt = std::max(closeAt, cfg.rewardSeconds);
        if (elapsed >= closeAt) s.closeRequested = true;
    }
    // A view destroyed from outside also ends the ad. Close frees what s refers to, so nothing may
    // use s afterwards.
    if (s.closeRequested || !s.view) {
        Close();
        return;
    }
    AdOverlay::ShowCloseButton(s.view.get(), elapsed >= cfg.countdownSeconds);
    std::string text;
    if (rewardedVideo)
        text = s.rewarded ? "Reward earned" : SecondsLeft("Reward in", cfg.rewardSeconds - elapsed);
    else if (elapsed < cfg.countdownSeconds)
        text = SecondsLeft("Close in", cfg.countdownSeconds - elapsed);
    AdOverlay::SetCountdown(s.view.get(), text);
}

void SimulatedAdNetwork::Close() {
    // Taking the show out first makes fullScreenShowing false for the rest of the close. Ownership
    // is released and the application restored before onHidden is posted, so that handler can
    // start the next ad.
    std::unique_ptr<Showing> s = std::move(showing_);
    if (engine::GameObject* view = s->view.get()) overlay_.world().Destroy(view);
    if (overlay_.fullScreenOwner() == this) overlay_.SetFullScreenOwner(nullptr);
    if (s->pausedApplication) RestoreApplication();
    Record(s->format, "hidden", s->unit, {{"rewarded", s->rewarded}});
    Deliver(s->handlers.onHidden);
}

void SimulatedAdNetwork::RestoreApplication() {
    engine::ApplicationState& app = engine::Application::Instance();
    app.SetPaused(false);
    app.SetFocused(true);
}

}  // namespace sdk
