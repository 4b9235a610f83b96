// JsonLinesOutbox: records kept as JSON lines in one file of the data folder and uploaded in batches
// to a collector, so that nothing is lost while offline or while the collector fails.
//
// Append writes and flushes the line before it returns. An upload cursor (the byte offset of the
// first line the collector has not acknowledged) is kept beside the file ("<file>.cursor", replaced
// atomically), so a later run goes on where this one stopped. Poll, once per frame, starts at most
// one upload: a POST of {"stream": S, "records": [ ...up to batchSize records... ]} as JSON to the
// collector URL. A 2xx answer moves the cursor past the batch; anything else (no answer, a refusal,
// an error status) keeps the records and retries after a back-off that doubles from
// retryBaseSeconds up to retryMaxSeconds. While the device is offline nothing is sent. A line that
// is not valid JSON (a torn write of a killed run) is skipped with a log line rather than blocking
// the uploads. Without a collector URL the records are only kept; without a file, only in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

class HttpClient;

struct OutboxSettings {
    std::filesystem::path file;  // empty: in memory only
    std::string stream;          // "analytics", "attribution"
    std::string collectorUrl;    // empty: no uploads
    double uploadIntervalSeconds = 5;
    double retryBaseSeconds = 2;
    double retryMaxSeconds = 300;
    size_t batchSize = 100;
    double timeoutSeconds = 15;
};

class JsonLinesOutbox {
  public:
    // `http` may be null (no uploads); it must outlive the outbox.
    JsonLinesOutbox(OutboxSettings settings, HttpClient* http);
    ~JsonLinesOutbox();
    JsonLinesOutbox(const JsonLinesOutbox&) = delete;
    JsonLinesOutbox& operator=(const JsonLinesOutbox&) = delete;

    void Append(const nlohmann::json& record);
    // `now`: seconds on the caller's clock (the World's real time).
    void Poll(double now);

    // Records kept and not yet acknowledged by the collector.
    size_t pendingCount() const;
    size_t uploadedCount() const;  // acknowledged by this run
    uint64_t cursor() const;
    bool uploading() const;
    int consecutiveFailures() const;
    double nextAttemptTime() const;
    const OutboxSettings& settings() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace sdk
