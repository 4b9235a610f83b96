/*
 * Runs the desktop remote configuration service against a loopback HTTP server, with its saved
 * values in a temporary folder. Requests go through http_ and answers come back through queue_, so
 * the tests must keep calling Step() for a fetch to finish; Fetch() wraps that loop and hands back
 * the status. A successful fetch leaves a set waiting, and Activate() puts it in force and saves
 * it. Services made within one test share the server, client, queue and store file, which lets a
 * second service play the part of a later run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Pump.h"
#include "sdk/http/HttpClient.h"
#include "sdk/remoteconfig/DesktopRemoteConfigService.h"
#include "sdk/remoteconfig/RemoteConfigStore.h"
#include "sdk/remoteconfig/RemoteDocument.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace sdk_test {
namespace {

using sdk::FetchStatus;
using sdk::RemoteValue;

// The defaults also fix the kind a key must read in: "soon" for "inter_delay" is refused because
// its default is a number. A key without a default, such as "extra", has no kind to meet.
const sdk::RemoteValues kDefaults = {
    {"inter_delay", int64_t{20}},
    {"IsShuffleBeatAudition", true},
    {"OffMode2", std::string()},
};

// Overrides two of the three defaults, leaves out "IsShuffleBeatAudition" and adds "extra", so
// reads after activation cover a replaced, a kept and a new key.
constexpr const char* kPublished = R"({"inter_delay": 45, "OffMode2": "Ghost,Old", "extra": "kept"})";

class DesktopRemoteConfigServiceTest : public ::testing::Test {
  protected:
    // Tests change what is published by routing the same path again, so a service made earlier
    // sees the new answer on its next fetch.
    DesktopRemoteConfigServiceTest() { server_.Route("/rc.json", {200, kPublished}); }

    // Defaults are registered before the service is handed out, so tests can read and fetch at
    // once. The store path is the same for every service of a test, so a new one picks up what an
    // earlier one saved.
    std::unique_ptr<sdk::DesktopRemoteConfigService> MakeService(std::string url, double timeoutSeconds = 5) {
        sdk::DesktopRemoteConfigSettings settings{std::move(url), timeoutSeconds, StoreFile()};
        auto service = std::make_unique<sdk::DesktopRemoteConfigService>(settings, http_, queue_);
        service->SetDefaults(kDefaults);
        return service;
    }
    std::unique_ptr<sdk::DesktopRemoteConfigService> MakeService() {
        return MakeService(server_.Url("/rc.json"));
    }

    std::filesystem::path StoreFile() const { return folder_ / sdk::RemoteConfigStore::kFileName; }

    // Fetches and waits for the outcome, which must arrive inside a drain.
    FetchStatus Fetch(sdk::RemoteConfigService& service, double cacheExpirationSeconds = 0) {
        // Stays empty until the callback runs, which tells "no answer yet" apart from every real
        // status, NoFetchYet included.
        std::optional<FetchStatus> status;
        bool insideDrain = false;
        service.FetchAsync(cacheExpirationSeconds, [&](FetchStatus s) {
            status = s;
            insideDrain = draining_;
        });
        // Holds even where the outcome is known at once, as with a reusable earlier fetch or an
        // empty address: callers can rely on the callback coming later.
        EXPECT_FALSE(status) << "answered inside FetchAsync";
        EXPECT_TRUE(RepeatUntil([&] { Step(); }, [&] { return status.has_value(); })) << "no answer";
        EXPECT_TRUE(insideDrain) << "answered outside the queue's drain";
        return status.value_or(FetchStatus::NoFetchYet);
    }

    // Poll() goes first so that an answer it puts in the queue can be delivered by the drain of
    // the same step. The flag is up only around Drain(), so a callback made straight from Poll()
    // would be caught by Fetch().
    void Step() {
        http_.Poll();
        draining_ = true;
        queue_.Drain();
        draining_ = false;
    }

    // The marker separates a missing key from one whose text is empty, as the default of
    // "OffMode2" is.
    static std::string Text(const sdk::RemoteConfigService& service, const std::string& key) {
        return service.GetString(key).value_or("<none>");
    }

    LoopbackHttpServer server_;
    testing_support::TempFolder folder_;
    sdk::MainThreadQueue queue_;
    // Built from queue_, so it must be declared after it; members are destroyed in reverse order,
    // so the client also goes before the queue.
    sdk::HttpClient http_{queue_};
    bool draining_ = false;
};

// One service takes all four publications, so each row builds on the ones before. An out-of-range
// number is dropped by itself and the fetch still succeeds. In row one -100000 is below 0, so the
// default 20 stays, and 1e300 leaves "DelayShowAdsBreak" absent as it has no default. In row three
// 3601 and 0 each miss by one, so 30 and 120 stay. Row four shows that both bounds belong to the
// range.
TEST_F(DesktopRemoteConfigServiceTest, NumbersOutsideTheirRangeKeepTheValueInForceAndAreNeverSaved) {
    auto service = MakeService();
    service->SetRanges({{"inter_delay", {0, 3600}}, {"DelayShowAdsBreak", {1, 3600}}});
    // Hides the fixture's Step() inside this test body; Fetch() still calls the method.
    struct Step {
        const char* published;
        const char* interDelay;  // in force afterwards
        const char* adsBreak;
    };
    const Step steps[] = {
        {R"({"inter_delay": -100000, "DelayShowAdsBreak": 1e300})", "20", "<none>"},
        {R"({"inter_delay": 30, "DelayShowAdsBreak": 120})", "30", "120"},
        {R"({"inter_delay": 3601, "DelayShowAdsBreak": 0})", "30", "120"},
        {R"({"inter_delay": 0, "DelayShowAdsBreak": 3600})", "0", "3600"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.published);
        server_.Route("/rc.json", {200, step.published});
        engine::log::Capture log;
        ASSERT_EQ(Fetch(*service), FetchStatus::Success);
        ASSERT_TRUE(service->Activate());
        EXPECT_EQ(Text(*service, "inter_delay"), step.interDelay);
        EXPECT_EQ(Text(*service, "DelayShowAdsBreak"), step.adsBreak);
        std::string problem;
        // A separate store reads the file back, so the check sees what is on disk and not what the
        // service holds in memory.
        const auto saved = sdk::RemoteConfigStore(StoreFile()).Load(problem);
        ASSERT_TRUE(saved) << problem;
        for (const auto& [key, value] : *saved) {
            const auto range = service->ranges().find(key);
            if (range != service->ranges().end()) {
                EXPECT_TRUE(range->second.Holds(*sdk::RemoteDouble(value))) << key << " saved out of range";
            }
        }
    }
}

// Defaults are read across kinds by the same rules as published values: the integer 20 also gives
// 20.0 and "20", while a boolean gives no number at all.
TEST_F(DesktopRemoteConfigServiceTest, BeforeAnyFetchReadsGiveTheRegisteredDefaults) {
    auto service = MakeService();
    EXPECT_EQ(service->LastFetchStatus(), FetchStatus::NoFetchYet);
    EXPECT_EQ(service->GetLong("inter_delay"), 20);
    EXPECT_EQ(service->GetDouble("inter_delay"), 20.0);
    EXPECT_EQ(service->GetBool("IsShuffleBeatAudition"), true);
    EXPECT_EQ(service->GetString("OffMode2"), "");
    EXPECT_EQ(service->GetString("inter_delay"), "20");
    EXPECT_FALSE(service->GetValue("unknown"));
    // The fallback true makes a missing reading fail here; testing the optional alone would only
    // tell whether there is a reading.
    EXPECT_FALSE(service->GetBool("OffMode2").value_or(true)) << "the empty text reads as false";
    EXPECT_FALSE(service->GetLong("IsShuffleBeatAudition")) << "a boolean is not a number";
    EXPECT_EQ(service->GetAll(), kDefaults);
    EXPECT_FALSE(service->Activate()) << "nothing fetched yet";
}

TEST_F(DesktopRemoteConfigServiceTest, FetchedValuesComeIntoForceOnlyOnActivationAndAreSaved) {
    auto service = MakeService();
    engine::log::Capture log;
    ASSERT_EQ(Fetch(*service), FetchStatus::Success);
    EXPECT_EQ(service->LastFetchStatus(), FetchStatus::Success);
    EXPECT_EQ(service->GetLong("inter_delay"), 20) << "fetching alone changes nothing";
    EXPECT_FALSE(std::filesystem::exists(StoreFile()));

    EXPECT_TRUE(service->Activate());
    EXPECT_EQ(service->GetLong("inter_delay"), 45);
    EXPECT_EQ(service->GetString("OffMode2"), "Ghost,Old");
    EXPECT_EQ(service->GetString("extra"), "kept");
    EXPECT_EQ(service->GetBool("IsShuffleBeatAudition"), true) << "an unpublished key keeps its default";
    // Three defaults plus "extra" make four; the published "inter_delay" and "OffMode2" take the
    // place of their defaults and add nothing to the count.
    EXPECT_EQ(service->GetAll().size(), 4u);
    EXPECT_FALSE(service->Activate()) << "the same set is not activated twice";
    EXPECT_TRUE(log.Contains("REMOTE: fetched 3 values")) << log.text();
    EXPECT_TRUE(log.Contains("REMOTE: activated 3 values")) << log.text();

    // The saved file is a flat JSON object like the published one, so the same parser reads it.
    sdk::RemoteDocument saved = sdk::RemoteDocument::Parse(testing_support::ReadFile(StoreFile()));
    ASSERT_TRUE(saved.values) << saved.problem;
    EXPECT_EQ(saved.values->at("inter_delay"), RemoteValue(int64_t{45}));
    EXPECT_FALSE(std::filesystem::exists(StoreFile().string() + ".tmp"))
        << "the temporary file is renamed away";

    // A newer publication replaces the activated set whole.
    server_.Route("/rc.json", {200, R"({"IsShuffleBeatAudition": false})"});
    // The second set waits while 45 stays in force. Once it is activated, "inter_delay" falls back
    // to its default 20, and "extra", which has no default, is gone.
    ASSERT_EQ(Fetch(*service), FetchStatus::Success);
    EXPECT_EQ(service->GetLong("inter_delay"), 45);
    EXPECT_TRUE(service->Activate());
    EXPECT_EQ(service->GetLong("inter_delay"), 20);
    EXPECT_EQ(service->GetBool("IsShuffleBeatAudition"), false);
    EXPECT_FALSE(service->GetValue("extra"));
}

// The first service is destroyed before the second is made and the server is stopped, so 45 can
// only come from the saved file. Loading that file does not count as a fetch, hence NoFetchYet.
TEST_F(DesktopRemoteConfigServiceTest, ALaterRunWithoutNetworkStartsWithTheActivatedValues) {
    {
        auto first = MakeService();
        ASSERT_EQ(Fetch(*first), FetchStatus::Success);
        ASSERT_TRUE(first->Activate());
    }
    server_.Stop();
    auto later = MakeService();
    EXPECT_EQ(later->LastFetchStatus(), FetchStatus::NoFetchYet);
    EXPECT_EQ(later->GetLong("inter_delay"), 45);
    EXPECT_EQ(later->GetString("OffMode2"), "Ghost,Old");

    EXPECT_EQ(Fetch(*later), FetchStatus::Failure);
    EXPECT_FALSE(later->Activate());
    EXPECT_EQ(later->GetLong("inter_delay"), 45) << "a failed fetch keeps the values in force";
}

// A good set is activated first, and the bytes of its file are kept for comparison. All cases then
// run on one service, so a failure that left something behind would show up in the next case. Most
// bodies carry 1 for "inter_delay", which would replace 45 if any part of a refused answer came
// through.
TEST_F(DesktopRemoteConfigServiceTest, EveryKindOfFailedFetchLeavesTheValuesInForceWithALogLine) {
    auto service = MakeService(server_.Url("/rc.json"), /*timeoutSeconds=*/0.5);
    ASSERT_EQ(Fetch(*service), FetchStatus::Success);
    ASSERT_TRUE(service->Activate());
    const std::string savedBefore = testing_support::ReadFile(StoreFile());

    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
        FetchStatus expected;
        // Part of a line that the log must contain, not the whole line.
        const char* logged;
    };
    // A reply held for 60 seconds is far past the 0.5 second time-out. Status 429 alone gives
    // Throttled. Where a valid "inter_delay" sits beside a bad value, the whole document is
    // refused, not just the bad key. 7 is no boolean since only 0 and 1 read as one, and the last
    // body is one byte over the cap.
    const std::vector<Case> cases = {
        {"slower than the time-out",
         {200, R"({"inter_delay": 1})", /*delaySeconds=*/60},
         FetchStatus::Failure,
         "REMOTE: fetch failed: "},
        {"HTTP 500", {500, R"({"inter_delay": 1})"}, FetchStatus::Failure, "REMOTE: fetch failed: HTTP 500"},
        {"HTTP 404", {404, ""}, FetchStatus::Failure, "REMOTE: fetch failed: HTTP 404"},
        {"HTTP 429", {429, R"({"inter_delay": 1})"}, FetchStatus::Throttled, "REMOTE: fetch throttled"},
        {"malformed JSON", {200, R"({"inter_delay": 1,)"}, FetchStatus::Failure, "malformed JSON"},
        {"not an object", {200, R"([{"inter_delay": 1}])"}, FetchStatus::Failure, "not a JSON object"},
        {"an object value",
         {200, R"({"inter_delay": 1, "OffMode2": {"a": 1}})"},
         FetchStatus::Failure,
         R"(value of "OffMode2" is object)"},
        {"an array value",
         {200, R"({"inter_delay": [1]})"},
         FetchStatus::Failure,
         R"(value of "inter_delay" is array)"},
        {"a null value",
         {200, R"({"inter_delay": 1, "OffMode2": null})"},
         FetchStatus::Failure,
         R"(value of "OffMode2" is null)"},
        {"a text for a number",
         {200, R"({"inter_delay": "soon"})"},
         FetchStatus::Failure,
         R"(value of "inter_delay" is not a number)"},
        {"a number for a boolean",
         {200, R"({"IsShuffleBeatAudition": 7})"},
         FetchStatus::Failure,
         R"(value of "IsShuffleBeatAudition" is not a boolean)"},
        {"a repeated key",
         {200, R"({"inter_delay": 1, "inter_delay": 2})"},
         FetchStatus::Failure,
         "appears more than once"},
        {"a body over the cap",
         {200, std::string(sdk::HttpClient::kDefaultMaxBodyBytes + 1, ' ')},
         FetchStatus::Failure,
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Route("/rc.json", c.reply);
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        engine::log::Capture log;
        EXPECT_EQ(Fetch(*service), c.expected);
        EXPECT_EQ(service->LastFetchStatus(), c.expected);
        // The good set was activated before the loop, so false here means the failed fetch left
        // nothing waiting.
        EXPECT_FALSE(service->Activate());
        EXPECT_EQ(service->GetLong("inter_delay"), 45);
        EXPECT_EQ(service->GetString("OffMode2"), "Ghost,Old");
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
        EXPECT_TRUE(log.Contains("values unchanged")) << log.text();
        EXPECT_EQ(testing_support::ReadFile(StoreFile()), savedBefore);
    }

    SCOPED_TRACE("server down");
    server_.Stop();
    engine::log::Capture log;
    EXPECT_EQ(Fetch(*service), FetchStatus::Failure);
    EXPECT_EQ(service->GetLong("inter_delay"), 45);
    EXPECT_TRUE(log.Contains("REMOTE: fetch failed: ")) << log.text();
}

// The failure comes between the successful fetch and its activation. It changes the reported
// status but not the waiting set, so "inter_delay" goes from 20 to 45.
TEST_F(DesktopRemoteConfigServiceTest, AFailedFetchAfterASuccessfulOneDropsNothingStillToBeActivated) {
    auto service = MakeService();
    ASSERT_EQ(Fetch(*service), FetchStatus::Success);
    server_.Route("/rc.json", {500, ""});
    ASSERT_EQ(Fetch(*service), FetchStatus::Failure);
    // The earlier fetched set is still the last one fetched; activating it is sound.
    EXPECT_TRUE(service->Activate());
    EXPECT_EQ(service->GetLong("inter_delay"), 45);
}

// All three calls come before the first Step(), so the first fetch is still running when the
// others join it. A null callback is accepted and yields no outcome, which is why the wait ends at
// two.
TEST_F(DesktopRemoteConfigServiceTest, FetchesAskedForWhileOneRunsShareItsSingleRequest) {
    auto service = MakeService();
    std::vector<FetchStatus> outcomes;
    service->FetchAsync(0, [&](FetchStatus s) { outcomes.push_back(s); });
    service->FetchAsync(0, [&](FetchStatus s) { outcomes.push_back(s); });
    service->FetchAsync(0, nullptr);
    ASSERT_TRUE(RepeatUntil([&] { Step(); }, [&] { return outcomes.size() == 2; }));
    EXPECT_EQ(outcomes, (std::vector<FetchStatus>{FetchStatus::Success, FetchStatus::Success}));
    EXPECT_EQ(server_.requestCount("/rc.json"), 1);
    EXPECT_TRUE(service->Activate());
    EXPECT_FALSE(service->Activate());
}

// With 3600 seconds allowed, the fetch made a moment ago answers and the server still counts one
// request. With 0 the server is asked again and counts two.
TEST_F(DesktopRemoteConfigServiceTest, AFreshEnoughSuccessfulFetchIsReusedOnlyWhenACacheExpirationIsGiven) {
    auto service = MakeService();
    ASSERT_EQ(Fetch(*service), FetchStatus::Success);
    ASSERT_EQ(server_.requestCount("/rc.json"), 1);
    EXPECT_EQ(Fetch(*service, /*cacheExpirationSeconds=*/3600), FetchStatus::Success);
    EXPECT_EQ(server_.requestCount("/rc.json"), 1);
    EXPECT_EQ(Fetch(*service, 0), FetchStatus::Success);
    EXPECT_EQ(server_.requestCount("/rc.json"), 2);
}

// The first two files fail to parse. The third is a sound flat object and fails on the kind of
// "inter_delay", yet its valid "OffMode2" is dropped with it: saved values are taken whole or not
// at all.
TEST_F(DesktopRemoteConfigServiceTest, SavedValuesThatAreBrokenOrOfTheWrongKindAreIgnored) {
    struct Case {
        const char* name;
        std::string saved;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"truncated", R"({"inter_delay": 4)", "REMOTE: ignoring saved values in "},
        {"not a flat object", R"({"inter_delay": {"v": 4}})", "REMOTE: ignoring saved values in "},
        {"a text for a number", R"({"inter_delay": "soon", "OffMode2": "Ghost"})",
         "REMOTE: ignoring saved values: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::WriteFile(StoreFile(), c.saved);
        // Must start before MakeService(), because the message is logged while the service is
        // being set up.
        engine::log::Capture log;
        auto service = MakeService();
        EXPECT_EQ(service->GetAll(), kDefaults);
        EXPECT_TRUE(log.Contains(c.logged)) << log.text();
    }
}

// A missing address is reported like any other failure, through the callback and inside a drain,
// and the defaults stay readable.
TEST_F(DesktopRemoteConfigServiceTest, WithoutAnAddressEveryFetchFailsWithALogLine) {
    auto service = MakeService("");
    engine::log::Capture log;
    EXPECT_EQ(Fetch(*service), FetchStatus::Failure);
    EXPECT_TRUE(log.Contains("REMOTE: fetch failed: no remote configuration address")) << log.text();
    EXPECT_EQ(service->GetAll(), kDefaults);
}

// Covers two moments at which a service can go: with its transfer still running, where the 60
// second delay keeps the answer away, and with the answer already queued. The flag lives outside
// both scopes so that a late callback would still be seen.
TEST_F(DesktopRemoteConfigServiceTest, AServiceGoneBeforeItsFetchEndsStopsItAndNeverCallsBack) {
    server_.Route("/rc.json", {200, kPublished, /*delaySeconds=*/60});
    bool called = false;
    {
        auto service = MakeService();
        service->FetchAsync(0, [&](FetchStatus) { called = true; });
        Step();
        EXPECT_EQ(http_.pendingCount(), 1u);
    }
    EXPECT_EQ(http_.pendingCount(), 0u) << "the transfer is cancelled with its service";
    // Also when the answer is already waiting in the queue.
    server_.Route("/rc.json", {200, kPublished});
    {
        auto service = MakeService();
        service->FetchAsync(0, [&](FetchStatus) { called = true; });
        // Polls without draining, so the answer is still in the queue when the service is
        // destroyed; the Step() after the scope then drains it.
        ASSERT_TRUE(RepeatUntil([&] { http_.Poll(); }, [&] { return queue_.pendingCount() > 0; }));
    }
    Step();
    EXPECT_FALSE(called);
}

// 0 is raised to the minimum, 1e9 is lowered to the maximum, and 4 lies between them and is kept.
// Nothing is fetched, so no server has to listen at the URL.
TEST_F(DesktopRemoteConfigServiceTest, TheTimeOutIsKeptWithinSaneBounds) {
    EXPECT_EQ(MakeService("http://127.0.0.1/x", 0)->settings().timeoutSeconds,
              sdk::DesktopRemoteConfigService::kMinTimeoutSeconds);
    EXPECT_EQ(MakeService("http://127.0.0.1/x", 1e9)->settings().timeoutSeconds,
              sdk::DesktopRemoteConfigService::kMaxTimeoutSeconds);
    EXPECT_EQ(MakeService("http://127.0.0.1/x", 4)->settings().timeoutSeconds, 4);
}

}  // namespace
}  // namespace sdk_test
