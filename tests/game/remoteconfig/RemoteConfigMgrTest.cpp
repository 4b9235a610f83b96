/*
 * Exercises the remote configuration manager against a local HTTP server instead of the real
 * service. A test publishes a JSON document on the server, starts a fetch through the manager,
 * then steps a World until the task completes, and afterwards reads values, version-gated switches
 * or the snapshot. Nothing completes until frames are stepped, so the publish, fetch, step and
 * read order matters. The first fixture builds the service directly on its own World and temporary
 * folder. The second goes through a launched engine Runtime, to show that activated values survive
 * into a later run.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"
#include "game/core/GameServices.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/remoteconfig/RemoteSnapshot.h"
#include "sdk/Pump.h"
#include "sdk/remoteconfig/RemoteConfigFactory.h"
#include "sdk/remoteconfig/RemoteConfigStore.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using K = FirebaseRemoteKey;
using sdk_test::LoopbackHttpServer;

// The remote configuration manager over the desktop service, with its frames on a World.
class RemoteConfigMgrTest : public ::testing::Test {
  protected:
    // The service gets the fixture's own folder and World, so a test starts with no stored values
    // and its fetches progress when world_ is stepped. The two-second timeout bounds how long an
    // unanswered request can hold a test up.
    std::unique_ptr<RemoteConfigMgr> MakeMgr(const std::string& path = "/rc.json") {
        nlohmann::json config = {{"remoteConfig", {{"url", server_.Url(path)}, {"timeoutSeconds", 2}}}};
        return std::make_unique<RemoteConfigMgr>(
            nullptr, sdk::CreateRemoteConfigService(engine::AppConfig(config), folder_.path(), &world_));
    }

    // Publishes `document`, fetches it through the manager and waits for the continuation.
    RemoteFetchTask FetchPublished(RemoteConfigMgr& mgr, const std::string& document) {
        // The reply has to be in place before the fetch starts, since the request may reach the
        // server at once.
        server_.Route("/rc.json", {200, document});
        return Fetch(mgr);
    }

    // Starts a fetch and drives it to its end. The task must still be open when the call returns:
    // completion belongs to a later World step, even when the request fails quickly.
    RemoteFetchTask Fetch(RemoteConfigMgr& mgr) {
        RemoteFetchTask task = mgr.FetchDataFirebaseAsync();
        EXPECT_FALSE(task.IsCompleted());
        // EXPECT is used because gtest's ASSERT macros need a function returning void. After a
        // timeout the caller therefore still receives the task, unfinished.
        EXPECT_TRUE(sdk_test::StepUntil(world_, [&] { return task.IsCompleted(); }))
            << "the fetch never ended";
        return task;
    }

    // Members are destroyed in reverse order, so the World goes first and the server last. The
    // managers are locals of the test bodies and are gone before any of these.
    LoopbackHttpServer server_;
    testing_support::TempFolder folder_;
    engine::World world_;
};

TEST(FirebaseRemoteKeyTable, EveryKeyHasItsRemoteKeyAndDefault) {
    struct Row {
        K key;
        const char* remoteKey;
        sdk::RemoteValue defaultValue;
    };
    // Defaults are spelled with their exact types because comparing variants also compares which
    // alternative is held: int64_t{0} and false are different values here. The row order matters
    // too, as the loop below checks it against the enumerators.
    const std::vector<Row> expected = {
        {K::InterDelay, "inter_delay", int64_t{20}},
        {K::TurnOffFomatCollapsible, "TurnOffFomatCollapsible", false},
        {K::CollapsibleDelay, "CollapsibleDelay", int64_t{0}},
        {K::TurnOffBannerAdmob, "TurnOffBannerAdmob", false},
        {K::IsUnlockAllItem, "IsUnlockAllItem", false},
        {K::VersionGameUnlockAllItem, "VersionGameUnlockAllItem", std::string()},
        {K::IsOffAds, "IsOffAds", false},
        {K::VersionGameOffAds, "VersionGameOffAds", std::string()},
        {K::IsShowInterDragItem, "IsShowInterDragItem", false},
        {K::DelayShowInterDragItem, "DelayShowInterDragItem", int64_t{39}},
        {K::OffMode, "OffMode2", std::string()},
        {K::DelayShowCollapGameplay, "DelayShowCollapGameplay", int64_t{30}},
        {K::TimeRefreshNativeAds, "TimeRefreshNativeAds", int64_t{30}},
        {K::DelayShowAdsBreak, "DelayShowAdsBreak", int64_t{90}},
        {K::IsOffNativeAds, "IsOffNativeAds", false},
        {K::VersionOffMode, "VersionOffMode", std::string()},
        {K::SortMode, "SortMode", std::string("Mode4,Mode2,Mode1,Mode3,Mode8,Mode7,Mode5,Mode6")},
        {K::OffBannerMax, "OffBannerMax", false},
        {K::IsShuffleBeatAudition, "IsShuffleBeatAudition", true},
        {K::OffTutorialBasicMode, "OffTutorialBasicMode", false},
        {K::IsSetSpecialArtHomeIOS, "IsSetSpecialArtHomeIOS", false},
        {K::IsUseSnakeMoveTypeSnap, "IsUseSnakeMoveTypeSnap", false},
        {K::IsOffShowRateBackHome, "IsOffShowRateBackHome", false},
    };
    const auto& table = dictKeysFirebaseConfig();
    // Together with the loop, the count proves the table has no extra entry: 23 rows with distinct
    // keys are each found in a table of 23. A new key needs a new row here and a new count, also
    // in the snapshot test.
    ASSERT_EQ(table.size(), 23u);
    int index = 0;
    for (const Row& row : expected) {
        SCOPED_TRACE(ToString(row.key));
        // The first row must be enumerator 0, OffMode is number 10 and the last row is 22.
        // Inserting an enumerator in the middle shifts all later rows and fails here.
        EXPECT_EQ(static_cast<int>(row.key), index++) << "enumerators are numbered in table order";
        // Stops the test before at(), which would throw for a missing key.
        ASSERT_TRUE(table.count(row.key));
        EXPECT_EQ(table.at(row.key).remoteKey, row.remoteKey);
        EXPECT_EQ(table.at(row.key).defaultValue, row.defaultValue);
    }
}

TEST_F(RemoteConfigMgrTest, WithNoNetworkAndNoEarlierActivationReadsGiveTheBuiltInDefaults) {
    // The server is stopped before the manager exists, so its address is well formed but nobody
    // answers there. The folder is new as well, which leaves the built-in table as the sole source
    // of values.
    server_.Stop();
    auto mgr = MakeMgr();
    RemoteFetchTask task = Fetch(*mgr);
    EXPECT_EQ(task.status(), sdk::FetchStatus::Failure);
    EXPECT_FALSE(task.activated());

    // The numeric defaults are stored as 64-bit integers, yet can be read as float, double or
    // either integer width. The reads below go through each of these conversions.
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 90.0f);
    EXPECT_TRUE(mgr->GetValueRemoteConfig<bool>(K::IsShuffleBeatAudition));
    EXPECT_EQ(mgr->GetValueRemoteConfig<std::string>(K::OffMode), "");
    EXPECT_EQ(mgr->GetValueRemoteConfig<double>(K::InterDelay), 20.0);
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowInterDragItem), 39.0f);
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::CollapsibleDelay), 0.0f);
    EXPECT_EQ(mgr->GetValueRemoteConfig<int32_t>(K::DelayShowCollapGameplay), 30);
    EXPECT_EQ(mgr->GetValueRemoteConfig<int64_t>(K::TimeRefreshNativeAds), 30);
    EXPECT_FALSE(mgr->GetValueRemoteConfig<bool>(K::IsOffAds));
    EXPECT_EQ(mgr->GetValueRemoteConfig<std::string>(K::SortMode),
              "Mode4,Mode2,Mode1,Mode3,Mode8,Mode7,Mode5,Mode6");
    // These switches need both a flag and a matching version text. With the defaults the flags are
    // false and the version texts empty, so nothing is switched off or unlocked.
    EXPECT_FALSE(mgr->IsOffAfsByRemote());
    EXPECT_FALSE(mgr->IsUnlockAllItemByRemote());
    EXPECT_TRUE(mgr->OffModesByRemote().empty());
}

TEST_F(RemoteConfigMgrTest, ASuccessfulFetchIsActivatedAndReadersSeeTheNewValuesFromThen) {
    auto mgr = MakeMgr();
    // The document mixes kinds on purpose: 12.5 for a key whose default is a whole number, and the
    // text "true" for a boolean key. Both are accepted and converted when read.
    RemoteFetchTask task = FetchPublished(*mgr, R"({"DelayShowAdsBreak": 45, "IsShuffleBeatAudition": false,
        "inter_delay": 12.5, "OffMode2": "Ghost", "OffMode": "Office", "IsUseSnakeMoveTypeSnap": "true"})");
    EXPECT_EQ(task.status(), sdk::FetchStatus::Success);
    EXPECT_TRUE(task.activated());
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 45.0f);
    EXPECT_FALSE(mgr->GetValueRemoteConfig<bool>(K::IsShuffleBeatAudition));
    EXPECT_EQ(mgr->GetValueRemoteConfig<double>(K::InterDelay), 12.5);
    EXPECT_TRUE(mgr->GetValueRemoteConfig<bool>(K::IsUseSnakeMoveTypeSnap));
    EXPECT_EQ(mgr->GetValueRemoteConfig<std::string>(K::OffMode), "Ghost")
        << "only \"OffMode2\" feeds OffMode; a value under \"OffMode\" has no effect";
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowCollapGameplay), 30.0f) << "unpublished: default";
}

TEST_F(RemoteConfigMgrTest, TheHubsTwoBackToBackFetchesShareOneRequestAndActivateOnce) {
    server_.Route("/rc.json", {200, R"({"DelayShowAdsBreak": 60})"});
    auto mgr = MakeMgr();
    // Both calls are made before any World step, so the second finds the first still under way and
    // joins it. Each task ends with Success, but activated() is true just for the one that put the
    // new values in force.
    RemoteFetchTask first = mgr->FetchDataFirebaseAsync();
    RemoteFetchTask second = mgr->FetchDataFirebaseAsync();
    ASSERT_TRUE(sdk_test::StepUntil(world_, [&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_EQ(first.status(), sdk::FetchStatus::Success);
    EXPECT_EQ(second.status(), sdk::FetchStatus::Success);
    EXPECT_TRUE(first.activated());
    EXPECT_FALSE(second.activated());
    EXPECT_EQ(server_.requestCount("/rc.json"), 1);
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 60.0f);
}

TEST_F(RemoteConfigMgrTest, FailedFetchesLeaveTheValuesInForce) {
    auto mgr = MakeMgr();
    // Puts 45 in force first. It differs from the default of 90 and from the 1 carried by the bad
    // replies, so the read in the loop can tell "kept" from "fell back" and from "leaked in".
    ASSERT_TRUE(FetchPublished(*mgr, R"({"DelayShowAdsBreak": 45})").activated());
    struct Case {
        const char* name;
        LoopbackHttpServer::Reply reply;
        sdk::FetchStatus status;
    };
    // A value of the wrong type rejects the whole document: in the SortMode case the well-formed
    // DelayShowAdsBreak of 1 is dropped along with the array. Status 429 is reported as Throttled,
    // apart from the other failures.
    const std::vector<Case> cases = {
        {"HTTP 500", {500, R"({"DelayShowAdsBreak": 1})"}, sdk::FetchStatus::Failure},
        {"HTTP 429", {429, R"({"DelayShowAdsBreak": 1})"}, sdk::FetchStatus::Throttled},
        {"malformed JSON", {200, R"({"DelayShowAdsBreak": )"}, sdk::FetchStatus::Failure},
        {"a wrong-typed value",
         {200, R"({"DelayShowAdsBreak": 1, "SortMode": ["Mode1"]})"},
         sdk::FetchStatus::Failure},
        {"a boolean that is not one", {200, R"({"IsOffAds": "sometimes"})"}, sdk::FetchStatus::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Route("/rc.json", c.reply);
        // A new capture for each case means the log line has to come from this case's fetch, not
        // from an earlier one.
        engine::log::Capture log;
        RemoteFetchTask task = Fetch(*mgr);
        EXPECT_EQ(task.status(), c.status);
        EXPECT_FALSE(task.activated());
        EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 45.0f);
        EXPECT_TRUE(log.Contains("REMOTE: ")) << log.text();
    }
}

TEST_F(RemoteConfigMgrTest, AValueThatCannotBeReadInTheKindAskedForGivesTheDefaultWithALogLine) {
    auto mgr = MakeMgr();
    ASSERT_TRUE(FetchPublished(*mgr, R"({"inter_delay": 20.5, "DelayShowAdsBreak": 4000000000,
        "VersionOffMode": "1.0.0"})")
                    .activated());
    // Capturing starts after the fetch, so the messages checked below about unreadable values come
    // from the reads themselves.
    engine::log::Capture log;
    EXPECT_EQ(mgr->GetValueRemoteConfig<double>(K::InterDelay), 20.5);
    // Cutting 20.5 down to a whole number would also give 20, the same as the default. The log
    // line checked next is what shows that the value was refused rather than truncated.
    EXPECT_EQ(mgr->GetValueRemoteConfig<int64_t>(K::InterDelay), 20);
    EXPECT_TRUE(log.Contains("REMOTE: \"inter_delay\" cannot be read as a whole number")) << log.text();
    // Beyond 32 bits, and beyond the key's range of up to an hour: never put in force.
    EXPECT_EQ(mgr->GetValueRemoteConfig<int64_t>(K::DelayShowAdsBreak), 90);
    EXPECT_EQ(mgr->GetValueRemoteConfig<int32_t>(K::DelayShowAdsBreak), 90) << "beyond 32 bits: the default";
    // The key's own default is a text too and offers no boolean to fall back on, so the result is
    // false.
    EXPECT_FALSE(mgr->GetValueRemoteConfig<bool>(K::VersionOffMode)) << "a version text is no boolean";
    EXPECT_TRUE(log.Contains("REMOTE: \"VersionOffMode\" cannot be read as a boolean")) << log.text();
    // Types outside the readings give their zero value.
    EXPECT_EQ(mgr->GetValueRemoteConfig<char>(K::InterDelay), '\0');
    EXPECT_TRUE(mgr->GetValueRemoteConfig<std::vector<int>>(K::InterDelay).empty());
    // Key 99 lies outside the table, whose keys run from 0 to 22. Such a lookup yields zero
    // instead of throwing.
    EXPECT_EQ(mgr->GetValueRemoteConfig<int>(static_cast<K>(99)), 0);
}

// Walks the table itself rather than a fixed list, so a numeric key added later is covered at once
// and fails here if it has no range.
TEST_F(RemoteConfigMgrTest, EveryNumericKeyHasARangeAndValuesOutsideItKeepTheValueInForce) {
    auto mgr = MakeMgr();
    for (const auto& [key, entry] : dictKeysFirebaseConfig()) {
        if (!std::holds_alternative<int64_t>(entry.defaultValue)) continue;
        SCOPED_TRACE(entry.remoteKey);
        ASSERT_TRUE(entry.range) << "a number without a range";
        // The lower bound is itself a valid value. Publishing it first gives the key a known value
        // in force, which the wild ones must then leave alone.
        const double inForce = entry.range->min;
        ASSERT_TRUE(FetchPublished(*mgr, nlohmann::json{{entry.remoteKey, inForce}}.dump()).activated());
        // One value below the range, one just past its upper end, and two far too large for a
        // 64-bit integer, where converting before checking the range would be undefined.
        for (double wild : {entry.range->min - 100000, entry.range->max + 1, 1e300, -1e300}) {
            engine::log::Capture log;
            // The fetch still counts as activated. An out-of-range number is dropped on its own,
            // unlike a wrong-typed value, which fails the whole fetch.
            ASSERT_TRUE(FetchPublished(*mgr, nlohmann::json{{entry.remoteKey, wild}}.dump()).activated());
            EXPECT_EQ(mgr->GetValueRemoteConfig<double>(key), inForce) << wild;
            EXPECT_TRUE(log.Contains("REMOTE: \"" + entry.remoteKey + "\" = ")) << log.text();
        }
    }
}

// The gate is an exact text comparison: no trimming, and no prefix match, so the version followed
// by ".1" does not count. An empty version never matches, which matters because empty is the
// default.
TEST_F(RemoteConfigMgrTest, VersionGatedSwitchesApplyOnlyToThisExactVersion) {
    const std::string version = engine::Application::version();
    struct Case {
        bool on;
        std::string version;
        bool applies;
    };
    const std::vector<Case> cases = {
        {false, version, false},      {true, "", false},
        {true, version, true},        {true, version + " ", false},
        {true, " " + version, false}, {true, version + ".1", false},
    };
    // One manager serves all the cases, so the ones after the matching version also show that a
    // switch once applied is released again by the next document.
    auto mgr = MakeMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.on ? "on, version \"" : "off, version \"") + c.version + "\"");
        nlohmann::json document = {{"IsOffAds", c.on},
                                   {"VersionGameOffAds", c.version},
                                   {"IsUnlockAllItem", c.on},
                                   {"VersionGameUnlockAllItem", c.version}};
        ASSERT_EQ(FetchPublished(*mgr, document.dump()).status(), sdk::FetchStatus::Success);
        EXPECT_EQ(mgr->IsOffAfsByRemote(), c.applies);
        EXPECT_EQ(mgr->IsUnlockAllItemByRemote(), c.applies);
    }
}

// The text is split at each comma without trimming or dropping empty pieces: "Ghost, Old,," gives
// "Ghost", " Old" with its leading space, and two empty pieces. An empty text gives an empty list,
// not a list with one empty piece.
TEST_F(RemoteConfigMgrTest, ThemesSwitchedOffForThisVersionAreTheCommaSeparatedPiecesAsTheyStand) {
    const std::string version = engine::Application::version();
    struct Case {
        std::string offMode;
        std::string version;
        std::vector<std::string> pieces;
    };
    const std::vector<Case> cases = {
        {"Ghost,Old", version, {"Ghost", "Old"}},
        {"Ghost, Old,,", version, {"Ghost", " Old", "", ""}},
        {"Ghost", version, {"Ghost"}},
        {"", version, {}},
        {"Ghost,Old", "0.9.0", {}},
        {"Ghost,Old", "", {}},
    };
    auto mgr = MakeMgr();
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.offMode + "\" for \"" + c.version + "\"");
        nlohmann::json document = {{"OffMode2", c.offMode}, {"VersionOffMode", c.version}};
        ASSERT_EQ(FetchPublished(*mgr, document.dump()).status(), sdk::FetchStatus::Success);
        EXPECT_EQ(mgr->OffModesByRemote(), c.pieces);
    }
}

TEST_F(RemoteConfigMgrTest, PlatformRecordsAreFixedSettingsThatLoadingTheDefaultsAgainRenews) {
    auto mgr = MakeMgr();
    // The platform record is returned by reference to the manager's own member, so a caller that
    // changes it changes Android_config.
    ModelConfigGameServer& android = mgr->GetConfigPlatform();
    EXPECT_EQ(&android, &mgr->Android_config);
    for (const ModelConfigGameServer* record : {&mgr->Android_config, &mgr->Ios_config}) {
        EXPECT_EQ(record->admob_show_banner, 1);
        EXPECT_EQ(record->admob_show_inter, 1);
        EXPECT_EQ(record->admob_show_native, 1);
        EXPECT_EQ(record->admob_show_reward, 1);
        EXPECT_EQ(record->inter_start, 0);
        EXPECT_EQ(record->inter_delay, 60);
        EXPECT_EQ(record->admob_native, "");
    }
    // The document names a record field beside a real remote key. The fetch is activated for the
    // known key, while the record stays at 1.
    ASSERT_TRUE(FetchPublished(*mgr, R"({"admob_show_banner": 0, "DelayShowAdsBreak": 50})").activated());
    EXPECT_EQ(mgr->Android_config.admob_show_banner, 1) << "no fetch changes the records";

    // Spoils the record by hand so that the reload has something to restore. The 50 fetched above
    // must survive the same call, since defaults rank below activated values.
    mgr->Android_config.admob_show_banner = 0;
    mgr->LoadDefaultConfig();
    EXPECT_EQ(mgr->Android_config.admob_show_banner, 1);
    EXPECT_EQ(mgr->GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 50.0f)
        << "registering the defaults again keeps the activated values";
}

TEST_F(RemoteConfigMgrTest, TheSnapshotSectionHoldsEveryRemoteKeyWithItsValueInForceAsText) {
    auto mgr = MakeMgr();
    // Taken before any fetch, so this snapshot is made of the defaults and shows that keys nobody
    // has published are present too.
    nlohmann::json before = RemoteSnapshot(*mgr);
    EXPECT_EQ(before.size(), 23u);
    for (const auto& [key, entry] : dictKeysFirebaseConfig()) {
        // The check has to come before the indexing: operator[] on a non-const JSON object inserts
        // a null for a missing key instead of failing.
        ASSERT_TRUE(before.contains(entry.remoteKey)) << entry.remoteKey;
        EXPECT_TRUE(before[entry.remoteKey].is_string()) << entry.remoteKey;
    }
    // Values are compared as text, and a JSON number 20 would not equal "20". Booleans are written
    // as "true" and "false".
    EXPECT_EQ(before["inter_delay"], "20");
    EXPECT_EQ(before["OffMode2"], "");
    EXPECT_EQ(before["IsShuffleBeatAudition"], "true");
    EXPECT_EQ(before["IsOffAds"], "false");

    ASSERT_TRUE(
        FetchPublished(*mgr, R"({"inter_delay": 12.5, "OffMode2": "Ghost", "unknown": 1})").activated());
    nlohmann::json after = RemoteSnapshot(*mgr);
    EXPECT_EQ(after.size(), 23u) << "keys outside the table are left out";
    EXPECT_EQ(after["inter_delay"], "12.5");
    EXPECT_EQ(after["OffMode2"], "Ghost");
}

TEST_F(RemoteConfigMgrTest, AManagerGoneBeforeItsFetchEndsLeavesNothingBehind) {
    // The delayed reply keeps the request under way while the manager is destroyed below.
    server_.Route("/rc.json", {200, R"({"DelayShowAdsBreak": 60})", /*delaySeconds=*/0.1});
    auto mgr = MakeMgr();
    RemoteFetchTask task = mgr->FetchDataFirebaseAsync();
    mgr.reset();
    // Fifty steps move the World on by about 0.35 seconds. The task object outlives the manager
    // and stays incomplete, because the continuation must not run on a destroyed manager.
    for (int i = 0; i < 50; ++i) world_.Step(1.0 / 144);
    EXPECT_FALSE(task.IsCompleted());
}

// The manager on the services the launcher builds: from the running engine's configuration and data folder.
class RemoteConfigMgrRuntimeTest : public ::testing::Test {
  protected:
    // The Application instance is shared by the whole process, so it is reset after each test to
    // keep one launch's state out of the next.
    void TearDown() override { engine::Application::Instance().Reset(); }

    // Writes the configuration file and returns options pointing at it. The stream is a temporary
    // that closes at the end of its statement, so the file is complete before a Runtime opens it.
    // Calling this again for a second launch rewrites the file and keeps the same data folder.
    engine::LaunchOptions Options() {
        std::ofstream(folder_ / "config.json")
            << nlohmann::json{{"remoteConfig", {{"url", server_.Url("/rc.json")}, {"timeoutSeconds", 2}}}}
                   .dump();
        engine::LaunchOptions options;
        options.headless = true;
        options.dataDir = folder_.path();
        options.configFile = folder_ / "config.json";
        return options;
    }

    // Takes just the remote configuration service out of the full set of game services. The shared
    // pointer keeps it alive independently of that set, but it was built on the runtime's World,
    // so the runtime should outlive its use.
    static std::shared_ptr<sdk::RemoteConfigService> LaunchedService(engine::Runtime& runtime) {
        return GameServices::Build(runtime.config(), runtime.dataDir(), &runtime.world(), false)
            ->remoteConfig;
    }

    // Runs whole engine frames, where the other fixture steps a bare World, until the condition
    // holds or the helper gives up. The result is false in the latter case.
    static bool FrameUntil(engine::Runtime& runtime, const std::function<bool()>& done) {
        return sdk_test::RepeatUntil([&] { runtime.Frame(1.0 / 144); }, done);
    }

    LoopbackHttpServer server_;
    testing_support::TempFolder folder_;
};

TEST_F(RemoteConfigMgrRuntimeTest, ActivatedValuesAreInForceFromTheStartOfALaterRunWithoutNetwork) {
    server_.Route("/rc.json", {200, R"({"DelayShowAdsBreak": 75, "IsShuffleBeatAudition": false})"});
    {
        // The block ends the first run completely: the manager is destroyed before the runtime,
        // and both are gone before the Application is reset and the second launch begins.
        engine::Runtime runtime(Options());
        RemoteConfigMgr mgr(nullptr, LaunchedService(runtime));
        RemoteFetchTask task = mgr.FetchDataFirebaseAsync();
        ASSERT_TRUE(FrameUntil(runtime, [&] { return task.IsCompleted(); }));
        ASSERT_TRUE(task.activated());
        EXPECT_TRUE(std::filesystem::exists(folder_ / sdk::RemoteConfigStore::kFileName));
    }
    engine::Application::Instance().Reset();
    server_.Stop();
    engine::Runtime runtime(Options());
    RemoteConfigMgr mgr(nullptr, LaunchedService(runtime));
    // Read before any fetch of this run, so the 75 can come only from what the first run stored in
    // the data folder; the built-in default is 90.
    EXPECT_EQ(mgr.GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 75.0f);
    EXPECT_FALSE(mgr.GetValueRemoteConfig<bool>(K::IsShuffleBeatAudition));
    // A failed fetch must not disturb the restored values either, so 75 is checked once more after
    // it ends.
    RemoteFetchTask offline = mgr.FetchDataFirebaseAsync();
    ASSERT_TRUE(FrameUntil(runtime, [&] { return offline.IsCompleted(); }));
    EXPECT_EQ(offline.status(), sdk::FetchStatus::Failure);
    EXPECT_EQ(mgr.GetValueRemoteConfig<float>(K::DelayShowAdsBreak), 75.0f);
}

}  // namespace
}  // namespace game
