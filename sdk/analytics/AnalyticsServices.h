// AnalyticsServices: the analytics and attribution services of this machine, with what they share.
//
// analytics().LogEvent(name, params) appends {"ts": unix ms, "time": real s, "name", "params"} to
// DATA_DIR/analytics.jsonl; attribution().TrackAdRevenue(record) appends {"ts", "time", "source",
// "revenue", "currency", "network", "unit", "placement"} to DATA_DIR/attribution.jsonl. With a
// collector URL ("analytics.collectorUrl") both files are uploaded in batches (JsonLinesOutbox:
// streams "analytics" and "attribution"); nothing is lost while offline or when the collector fails.
// events() and revenues() are everything sent since start, for the snapshot.
//
// The game makes one per run with CreateAnalyticsServices and keeps it alive;
// AnalyticsServices::Current() finds it (the game's static AnalyticsLogMgr, the snapshot).
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AttributionService.h"
#include "sdk/analytics/JsonLinesOutbox.h"

namespace engine {
class AppConfig;
class Runtime;
class World;
}  // namespace engine

namespace sdk {

struct AnalyticsSettings {
    std::filesystem::path dataDir;  // empty: nothing kept on disk
    std::string collectorUrl;       // empty: nothing uploaded
    double uploadIntervalSeconds = 5;
    double retryBaseSeconds = 2;
    double retryMaxSeconds = 300;
    size_t batchSize = 100;
    double timeoutSeconds = 15;
    size_t historySize = 1000;  // records of each stream the snapshot keeps

    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr const char* kAttributionFile = "attribution.jsonl";
};

class AnalyticsServices {
  public:
    // With a World: its real time stamps the records and its frames poll the uploads. Without
    // one, the time is 0 and the caller runs Poll.
    AnalyticsServices(AnalyticsSettings settings, engine::World* world);
    ~AnalyticsServices();
    AnalyticsServices(const AnalyticsServices&) = delete;
    AnalyticsServices& operator=(const AnalyticsServices&) = delete;

    static AnalyticsServices* Current();

    AnalyticsService& analytics();
    AttributionService& attribution();

    // [{"time": 0.0, "name": "...", "params": [{"name": "...", "value": ...}]}]
    const nlohmann::json& events() const;
    // [{"time": ..., "source": ..., "revenue": ..., "currency": ..., ...}]
    const nlohmann::json& revenues() const;
    // Records older than the last historySize, let go from events() and revenues().
    size_t eventsDropped() const;
    size_t revenuesDropped() const;

    JsonLinesOutbox& analyticsOutbox();
    JsonLinesOutbox& attributionOutbox();
    // HTTP progress, deliveries and upload starts, `now` on the World's real-time clock.
    void Poll(double now);

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

// Settings from "analytics.collectorUrl", "analytics.uploadIntervalSeconds",
// "analytics.retryBaseSeconds", "analytics.retryMaxSeconds", "analytics.batchSize".
AnalyticsSettings AnalyticsSettingsFrom(const engine::AppConfig& config,
                                        const std::filesystem::path& dataDir);
std::shared_ptr<AnalyticsServices> CreateAnalyticsServices(const engine::AppConfig& config,
                                                           const std::filesystem::path& dataDir,
                                                           engine::World* world);
// The snapshot's "analytics" (events sent since start) and "attribution" (revenue records).
void AddAnalyticsSnapshotSections(engine::Runtime& runtime,
                                  std::function<AnalyticsServices*()> services = {});

}  // namespace sdk
