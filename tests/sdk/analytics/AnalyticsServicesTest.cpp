// Analytics and attribution on this machine: JSON lines in the data folder, batched uploads to a
// collector on the loopback, and nothing lost while the collector fails, while offline or between
// runs.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "sdk/Pump.h"
#include "sdk/analytics/AnalyticsServices.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace sdk_test {
namespace {

using nlohmann::json;

// Runs the analytics and attribution services against a real HTTP collector on the loopback and a
// temporary data folder. A test adjusts `settings`, calls Make, logs records and then polls with a
// `now` it moves by hand, so back-off times are exact while answers are awaited by bounded
// polling. Results are checked in the files, in the requests the server received and in the outbox
// counters. Lines parses a file one record per line, skips empty lines, and throws on a line that
// is not valid JSON.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> out;
    std::istringstream in(testing_support::ReadFile(file));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(json::parse(line));
    return out;
}

// The constructor only prepares the settings and a collector that accepts everything. Tests change
// either one first and then call Make, which builds the services from them.
class AnalyticsServicesTest : public ::testing::Test {
  protected:
    AnalyticsServicesTest() {
        server.Route("/collect", {200, "{}"});
        settings.dataDir = folder.path();
        settings.collectorUrl = server.Url("/collect");
        // No wait between uploads, so successive batches go out while `now` stands still.
        settings.uploadIntervalSeconds = 0;
        // Small round numbers that make the back-off easy to follow: it starts at 2 s and is
        // capped at 8 s.
        settings.retryBaseSeconds = 2;
        settings.retryMaxSeconds = 8;
        settings.batchSize = 2;
    }
    // The application object is shared by the whole process. Without the reset, a test that goes
    // offline would leave later ones offline.
    ~AnalyticsServicesTest() override { engine::Application::Instance().Reset(); }

    // Calling it again on the same folder stands for a later run. The old services should be
    // released first, as the assignment would otherwise build the new ones while the old still
    // exist.
    void Make() { services = std::make_unique<sdk::AnalyticsServices>(settings, nullptr); }
    // Numbers the events from 0 in "Index", so a test can tell which ones were kept or sent.
    void Log(const std::string& name, int count = 1) {
        for (int i = 0; i < count; ++i)
            services->analytics().LogEvent(name, {{"Index", static_cast<int64_t>(i)}});
    }
    sdk::JsonLinesOutbox& outbox() { return services->analyticsOutbox(); }
    // Polls at the current `now` until `done`, or until the bound runs out.
    bool PumpUntil(const std::function<bool()>& done) {
        // `now` does not move while waiting, so a retry that is due later cannot start in here;
        // what changes is the collector's answer coming in.
        return RepeatUntil([&] { services->Poll(now); }, done);
    }
    // Polls until the upload in flight (if any) has its answer.
    void Settle() {
        // This first poll starts the upload that is due. Without it, uploading() could be false
        // from the outset and the wait would end before anything was sent.
        services->Poll(now);
        ASSERT_TRUE(PumpUntil([&] { return !outbox().uploading(); }));
    }
    // Every record the collector was sent, in order.
    std::vector<json> Sent() {
        // Reads the body of the last request only, so it gives the full picture just when the
        // records of interest fit in one batch.
        json body = json::parse(server.lastRequest("/collect").body);
        return body["records"].get<std::vector<json>>();
    }

    testing_support::TempFolder folder;
    LoopbackHttpServer server;
    sdk::AnalyticsSettings settings;
    // Declared after the folder and the server and therefore destroyed before them, so the
    // services are gone before the things they use.
    std::unique_ptr<sdk::AnalyticsServices> services;
    // Clock in seconds given to Poll; it moves only when a test changes it.
    double now = 0;
};

TEST_F(AnalyticsServicesTest, EventsAndRevenueBecomeJsonLinesAndTheRunsHistory) {
    // With the collector address cleared, records are still written to disk but nothing is
    // uploaded.
    settings.collectorUrl.clear();
    Make();
    services->analytics().LogEvent("PlayMode", {{"Type", "Gym"}, {"Level", int64_t{3}}, {"value", 0.25}});
    services->analytics().LogEvent("Enter Gamne");
    services->attribution().TrackAdRevenue({"admob_sdk", 0.0015, "EUR", "", "", ""});

    std::vector<json> events = Lines(folder / sdk::AnalyticsSettings::kAnalyticsFile);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["name"], "PlayMode");
    // Parameters become a list of name and value pairs in the order they were logged, and each
    // keeps its type: text, integer or fraction.
    EXPECT_EQ(events[0]["params"], json::parse(R"([{"name":"Type","value":"Gym"},{"name":"Level","value":3},
                                                   {"name":"value","value":0.25}])"));
    EXPECT_TRUE(events[0]["ts"].is_number_integer());
    EXPECT_EQ(events[1]["params"], json::array());

    std::vector<json> revenue = Lines(folder / sdk::AnalyticsSettings::kAttributionFile);
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_EQ(revenue[0]["source"], "admob_sdk");
    EXPECT_DOUBLE_EQ(revenue[0]["revenue"].get<double>(), 0.0015);
    EXPECT_EQ(revenue[0]["currency"], "EUR");

    // The run's history holds the same names and parameters as the file, but with a "time" in
    // place of the file's integer "ts".
    EXPECT_EQ(services->events(), json::parse(R"([
        {"time":0.0,"name":"PlayMode","params":[{"name":"Type","value":"Gym"},{"name":"Level","value":3},
                                                {"name":"value","value":0.25}]},
        {"time":0.0,"name":"Enter Gamne","params":[]}])"));
    EXPECT_EQ(services->revenues().size(), 1u);
    services->Poll(now);
    EXPECT_EQ(server.requestCount("/collect"), 0) << "uploaded without a collector";
    // Records with nowhere to go stay pending; the poll must neither drop them nor count them as
    // sent.
    EXPECT_EQ(outbox().pendingCount(), 2u);
}

TEST_F(AnalyticsServicesTest, TheRunsHistoryKeepsItsLastRecordsAndCountsTheRestWhileTheFileKeepsAll) {
    settings.collectorUrl.clear();
    settings.historySize = 3;
    Make();
    Log("e", 5);
    ASSERT_EQ(services->events().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(services->events()[i]["params"][0]["value"], static_cast<int64_t>(i + 2));
    // Events and revenues count their losses separately: two events fell out, while no revenue was
    // recorded at all.
    EXPECT_EQ(services->eventsDropped(), 2u);
    EXPECT_EQ(services->revenuesDropped(), 0u);
    EXPECT_EQ(Lines(folder / sdk::AnalyticsSettings::kAnalyticsFile).size(), 5u)
        << "every record still goes out";
}

TEST_F(AnalyticsServicesTest, UploadsInBatchesAndKeepsTheCursor) {
    Make();
    Log("e", 5);
    ASSERT_TRUE(PumpUntil([&] { return outbox().uploadedCount() == 5; }));
    EXPECT_EQ(server.requestCount("/collect"), 3) << "batches of 2, 2 and 1";
    json body = json::parse(server.lastRequest("/collect").body);
    EXPECT_EQ(body["stream"], "analytics");
    ASSERT_EQ(body["records"].size(), 1u);
    // Five records in batches of 2 leave one for the third request: the event numbered 4.
    EXPECT_EQ(body["records"][0]["params"][0]["value"], 4);
    EXPECT_EQ(outbox().pendingCount(), 0u);
    const auto file = folder / sdk::AnalyticsSettings::kAnalyticsFile;
    // The cursor is a byte offset into the records file, kept in a file beside it. Once everything
    // is uploaded it equals the file's size.
    EXPECT_EQ(testing_support::ReadFile(folder / "analytics.jsonl.cursor"),
              std::to_string(std::filesystem::file_size(file)));
    EXPECT_EQ(Lines(file).size(), 5u) << "the file keeps what it uploaded";
}

// One way for an upload to fail. Redirects are included because they must count as failures and
// not be followed.
struct FailureCase {
    const char* name;
    int status;              // what the collector answers; 0: nothing listens
    bool redirects = false;  // the answer points to another address, which would accept the batch
};

class AnalyticsFailureTest : public AnalyticsServicesTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AnalyticsFailureTest, AFailedUploadKeepsEveryRecord) {
    // Status 0 points the services at a port where nothing listens, so the connection itself fails
    // and no answer comes.
    if (GetParam().status == 0)
        settings.collectorUrl =
            "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/collect";
    else if (GetParam().redirects)
        server.Route("/collect", {GetParam().status, "", 0, true, {{"Location", server.Url("/elsewhere")}}});
    else
        server.Route("/collect", {GetParam().status, "nope"});
    // Accepts whatever reaches it, so a followed redirect would look like a success and move the
    // cursor past the records.
    server.Route("/elsewhere", {200, "{}"});
    Make();
    Log("e", 3);
    services->Poll(now);
    // Since `now` stands still, the 2 s back-off cannot run out and the count stays at 1 for the
    // checks below.
    ASSERT_TRUE(PumpUntil([&] { return outbox().consecutiveFailures() == 1; }));
    EXPECT_EQ(server.requestCount("/elsewhere"), 0) << "the upload followed a redirect";
    // All three records are pending, including the two of the failed batch, and the cursor has not
    // left the start of the file.
    EXPECT_EQ(outbox().pendingCount(), 3u);
    EXPECT_EQ(outbox().cursor(), 0u);
    EXPECT_EQ(outbox().uploadedCount(), 0u);
    EXPECT_EQ(Lines(folder / sdk::AnalyticsSettings::kAnalyticsFile).size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Failures, AnalyticsFailureTest,
                         ::testing::Values(FailureCase{"ServerError", 500}, FailureCase{"NotFound", 404},
                                           FailureCase{"NoCollector", 0}, FailureCase{"Moved", 301, true},
                                           FailureCase{"Found", 302, true},
                                           FailureCase{"SeeOther", 303, true},
                                           FailureCase{"TemporaryRedirect", 307, true},
                                           FailureCase{"PermanentRedirect", 308, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsServicesTest, RetriesWithAGrowingCappedBackOffUntilTheCollectorRecovers) {
    server.Route("/collect", {503, ""});
    Make();
    Log("e", 3);
    std::vector<double> nextTries;
    for (int failure = 1; failure <= 4; ++failure) {
        // Each round starts with `now` at the moment the next try is due, so the poll inside
        // Settle sends exactly that try.
        Settle();
        ASSERT_EQ(outbox().consecutiveFailures(), failure);
        nextTries.push_back(outbox().nextAttemptTime() - now);
        const int requests = server.requestCount("/collect");
        // Half a second early nothing may be sent. The end of the loop then moves the clock to the
        // exact due time for the next round.
        now = outbox().nextAttemptTime() - 0.5;
        services->Poll(now);
        EXPECT_EQ(server.requestCount("/collect"), requests) << "retried before its back-off ended";
        now = outbox().nextAttemptTime();
    }
    // The wait doubles from 2 to 4 to 8 and would then be 16, but the cap holds it at 8. The tries
    // after the first are thus due at 2, 6, 14 and 22.
    EXPECT_EQ(nextTries, (std::vector<double>{2, 4, 8, 8}));
    // The loop left `now` at the due time of the next try, so the recovered collector is reached
    // without moving the clock.
    server.Route("/collect", {200, "{}"});
    ASSERT_TRUE(PumpUntil([&] { return outbox().uploadedCount() == 3; }));
    EXPECT_EQ(outbox().consecutiveFailures(), 0);
    EXPECT_EQ(outbox().pendingCount(), 0u);
}

TEST_F(AnalyticsServicesTest, NothingIsSentWhileOfflineAndEverythingOnceBack) {
    Make();
    engine::Application::Instance().SetInternetReachability(engine::NetworkReachability::NotReachable);
    Log("offline", 3);
    // Fifty polls cover 50 s, well past the 8 s cap, so a back-off cannot be what keeps the
    // collector from being called.
    for (int i = 0; i < 50; ++i, now += 1) services->Poll(now);
    EXPECT_EQ(server.requestCount("/collect"), 0);
    EXPECT_EQ(outbox().consecutiveFailures(), 0) << "offline is no failure";
    engine::Application::Instance().SetInternetReachability(
        engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // As no failure was counted while offline, there is no back-off to wait out and the upload
    // starts at the current `now`.
    ASSERT_TRUE(PumpUntil([&] { return outbox().uploadedCount() == 3; }));
}

TEST_F(AnalyticsServicesTest, ALaterRunGoesOnFromTheCursorAndStepsOverATornLine) {
    Make();
    Log("first", 2);
    ASSERT_TRUE(PumpUntil([&] { return outbox().uploadedCount() == 2; }));
    // Ends the first run before the test writes to its file directly. The cursor on disk then
    // tells the next run where to go on.
    services.reset();
    // A run that logged one more record and was killed in the middle of the next write.
    {
        std::ofstream out(folder / sdk::AnalyticsSettings::kAnalyticsFile, std::ios::app | std::ios::binary);
        out << R"({"name":"late","params":[]})"
            << "\n"
            << R"({"name":"to)";
    }
    // Starts before the second run is built, so the message about the torn line is caught whether
    // it comes at opening or at upload.
    engine::log::Capture log;
    Make();
    EXPECT_EQ(outbox().pendingCount(), 2u) << "the late record and the torn line";
    // Logged behind a line that has no line end. It must still arrive as a record of its own, not
    // joined to the torn fragment.
    Log("after");
    const int before = server.requestCount("/collect");
    ASSERT_TRUE(PumpUntil([&] { return outbox().pendingCount() == 0; }));
    // The torn line takes no place in the batch of 2, so "late" and "after" travel together in a
    // single request.
    EXPECT_EQ(server.requestCount("/collect") - before, 1);
    std::vector<json> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["name"], "late");
    EXPECT_EQ(sent[1]["name"], "after");
    EXPECT_TRUE(log.Contains("damaged record")) << log.text();
}

TEST_F(AnalyticsServicesTest, AttributionRecordsUploadOnTheirOwnStream) {
    Make();
    services->attribution().TrackAdRevenue({"applovin_max_sdk", 0.02, "USD", "AppLovin", "unit-1", "home"});
    // Attribution has an outbox of its own. No analytics event is logged here, so the last request
    // must be the attribution one.
    ASSERT_TRUE(PumpUntil([&] { return services->attributionOutbox().uploadedCount() == 1; }));
    json body = json::parse(server.lastRequest("/collect").body);
    EXPECT_EQ(body["stream"], "attribution");
    EXPECT_EQ(body["records"][0]["network"], "AppLovin");
    EXPECT_EQ(body["records"][0]["unit"], "unit-1");
    EXPECT_EQ(body["records"][0]["placement"], "home");
}

}  // namespace
}  // namespace sdk_test
