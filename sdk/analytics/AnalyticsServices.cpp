/*
 * Assembles the event log and the revenue log, each writing through its own outbox, with one HTTP
 * client shared by both. Settings come from the app config and are clamped before use. Given a
 * world, the services are polled in its PreUpdate stage; without one, the owner has to call Poll.
 * The latest instance built is also reachable through Current, which the snapshot sections use by
 * default.
 */
#include "sdk/analytics/AnalyticsServices.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/analytics/DesktopAnalyticsService.h"
#include "sdk/analytics/DesktopAttributionService.h"
#include "sdk/http/HttpClient.h"

namespace sdk {
namespace {

AnalyticsServices*& CurrentSlot() {
    static AnalyticsServices* current = nullptr;
    return current;
}

// Both streams share the settings and differ in name and file. With an empty dataDir the file is
// left unset.
OutboxSettings OutboxFor(const AnalyticsSettings& s, const char* stream, const char* fileName) {
    OutboxSettings o;
    if (!s.dataDir.empty()) o.file = s.dataDir / fileName;
    o.stream = stream;
    o.collectorUrl = s.collectorUrl;
    o.uploadIntervalSeconds = s.uploadIntervalSeconds;
    o.retryBaseSeconds = s.retryBaseSeconds;
    o.retryMaxSeconds = s.retryMaxSeconds;
    o.batchSize = s.batchSize;
    o.timeoutSeconds = s.timeoutSeconds;
    return o;
}

}  // namespace

// Built in declaration order and destroyed the other way: the client goes before its queue.
struct AnalyticsServices::Impl {
    MainThreadQueue queue;
    HttpClient http{queue};
    // The outboxes take the client's address and the services take the outboxes, so this member
    // order must be kept.
    JsonLinesOutbox analyticsOutbox;
    JsonLinesOutbox attributionOutbox;
    DesktopAnalyticsService analytics;
    DesktopAttributionService attribution;

    Impl(const AnalyticsSettings& s, std::function<double()> clock)
        : analyticsOutbox(OutboxFor(s, "analytics", AnalyticsSettings::kAnalyticsFile), &http),
          attributionOutbox(OutboxFor(s, "attribution", AnalyticsSettings::kAttributionFile), &http),
          analytics(analyticsOutbox, clock),
          attribution(attributionOutbox, clock) {
        analytics.recorder().SetHistorySize(s.historySize);
        attribution.recorder().SetHistorySize(s.historySize);
    }

    void Poll(double now) {
        http.Poll();
        // Drained after the client is polled and before the outboxes, so whatever the client has
        // queued by then runs before they decide what to do at this time.
        queue.Drain();
        analyticsOutbox.Poll(now);
        attributionOutbox.Poll(now);
    }
};

AnalyticsServices::AnalyticsServices(AnalyticsSettings settings, engine::World* world) {
    // Captures the bare world pointer, so the world must exist whenever the clock is read. Without
    // a world the time stays 0.
    std::function<double()> clock = [world] { return world ? world->clock().realtime : 0.0; };
    impl_ = std::make_shared<Impl>(settings, clock);
    CurrentSlot() = this;
    if (world) {
        // The system stays registered with the world, so it holds the state weakly: it neither
        // prolongs its life nor polls once the services are gone.
        std::weak_ptr<Impl> weak = impl_;
        world->AddSystem(engine::FrameStage::PreUpdate, [weak](engine::World& w) {
            if (auto impl = weak.lock()) impl->Poll(w.clock().realtime);
        });
    }
}

AnalyticsServices::~AnalyticsServices() {
    // Clears the slot just for the current instance. If A is built and then B, destroying A leaves
    // B current, while destroying B leaves null and does not bring A back.
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

AnalyticsServices* AnalyticsServices::Current() {
    return CurrentSlot();
}

AnalyticsService& AnalyticsServices::analytics() {
    return impl_->analytics;
}
AttributionService& AnalyticsServices::attribution() {
    return impl_->attribution;
}
// The reference points into the service's own history, so it must not be kept beyond this object's
// life.
const nlohmann::json& AnalyticsServices::events() const {
    return impl_->analytics.history();
}
const nlohmann::json& AnalyticsServices::revenues() const {
    return impl_->attribution.history();
}
size_t AnalyticsServices::eventsDropped() const {
    return impl_->analytics.recorder().dropped();
}
size_t AnalyticsServices::revenuesDropped() const {
    return impl_->attribution.recorder().dropped();
}
JsonLinesOutbox& AnalyticsServices::analyticsOutbox() {
    return impl_->analyticsOutbox;
}
JsonLinesOutbox& AnalyticsServices::attributionOutbox() {
    return impl_->attributionOutbox;
}
void AnalyticsServices::Poll(double now) {
    impl_->Poll(now);
}

AnalyticsSettings AnalyticsSettingsFrom(const engine::AppConfig& config,
                                        const std::filesystem::path& dataDir) {
    AnalyticsSettings s;
    s.dataDir = dataDir;
    s.collectorUrl = config.GetString("analytics.collectorUrl");
    // The defaults of AnalyticsSettings serve as fallbacks, and a negative interval becomes 0.
    s.uploadIntervalSeconds =
        std::max(0.0, config.GetFloat("analytics.uploadIntervalSeconds", s.uploadIntervalSeconds));
    s.retryBaseSeconds = std::max(0.0, config.GetFloat("analytics.retryBaseSeconds", s.retryBaseSeconds));
    // The upper limit cannot fall below the base: a base of 60 with a maximum of 30 gives 60.
    s.retryMaxSeconds =
        std::max(s.retryBaseSeconds, config.GetFloat("analytics.retryMaxSeconds", s.retryMaxSeconds));
    // Raised to at least 1 while still signed; casting -1 straight to size_t would give an
    // enormous batch.
    s.batchSize = static_cast<size_t>(std::max<int64_t>(1, config.GetInt("analytics.batchSize", 100)));
    s.timeoutSeconds = std::max(1.0, config.GetFloat("analytics.timeoutSeconds", s.timeoutSeconds));
    // Kept within 1 to 1000000, so a configured 0 still leaves a history of one entry.
    s.historySize = static_cast<size_t>(std::clamp<int64_t>(
        config.GetInt("analytics.historySize", static_cast<int64_t>(s.historySize)), 1, 1000000));
    return s;
}

// The caller has to keep the returned pointer, since neither the world nor Current owns the
// services.
std::shared_ptr<AnalyticsServices> CreateAnalyticsServices(const engine::AppConfig& config,
                                                           const std::filesystem::path& dataDir,
                                                           engine::World* world) {
    return std::make_shared<AnalyticsServices>(AnalyticsSettingsFrom(config, dataDir), world);
}

void AddAnalyticsSnapshotSections(engine::Runtime& runtime, std::function<AnalyticsServices*()> services) {
    // The default looks up the current instance at each snapshot, so services created or replaced
    // after this call are picked up.
    if (!services) services = [] { return AnalyticsServices::Current(); };
    runtime.AddSnapshotSection([services](nlohmann::json& snapshot) {
        // With no services at that moment the snapshot gets none of these keys, rather than empty
        // ones.
        if (AnalyticsServices* s = services()) {
            snapshot["analytics"] = s->events();
            snapshot["attribution"] = s->revenues();
            snapshot["analyticsDropped"] = s->eventsDropped();
            snapshot["attributionDropped"] = s->revenuesDropped();
        }
    });
}

}  // namespace sdk
