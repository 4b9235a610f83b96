#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"

namespace engine {
namespace {

class ApplicationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app.Configure(AppConfig(nlohmann::json::parse(R"({"app": {
            "packageId": "com.beatstage.game",
            "storeUrl": "market://details?id=com.beatstage.game",
            "storeWebUrl": "https://play.google.com/store/apps/details?id=com.beatstage.game"},
            "display": {"targetFrameRate": 144}})")));
        app.SetHeadless(true);
    }
    ApplicationState app;
};

TEST_F(ApplicationTest, OpensOnlyWebAddressesAndTheConfiguredStore) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.beatstage.game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Privacy#top", true},
        {"market://details?id=com.beatstage.game", true},
        {"market://details?id=com.other.game", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.com/file", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"http://", false},
        {"https:///path-without-host", false},
        {"http://@", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nAPP: forged line", false},
        {"", false},
    };
    std::vector<std::string> expected;
    log::Capture log;
    for (const Case& c : cases) {
        EXPECT_EQ(app.OpenURL(c.url), c.opened) << c.url;
        if (c.opened) expected.push_back(c.url);
    }
    EXPECT_EQ(app.openedUrls(), expected);
    EXPECT_TRUE(log.Contains("APP: refused to open URL \"file:///etc/passwd\""));
    EXPECT_TRUE(log.Contains("\\x0aAPP: forged line")) << "control characters reach the log escaped";
}

TEST(ApplicationStoreUrlTest, AConfiguredStoreAddressOpensOnlyInTheStoresScheme) {
    struct Case {
        const char* storeUrl;
        const char* storeScheme;
        bool opened;
    };
    const Case cases[] = {
        {"market://details?id=com.beatstage.game", "market", true},
        {"itms-apps://apps.apple.com/app/id1", "itms-apps", true},
        {"MARKET://details?id=com.beatstage.game", "market", true},
        {"file:///etc/passwd", "market", false},
        {"--user-data-dir=/tmp/x", "market", false},
        {"javascript:alert(1)", "market", false},
        {"intent://details#Intent;end", "market", false},
        {"market:", "market", false},
        {"file:///etc/passwd", "file", false},
        {"javascript:alert(1)", "javascript", false},
        {"-x:y", "-x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storeUrl);
        ApplicationState app;
        app.SetHeadless(true);
        nlohmann::json config = {{"app", {{"storeUrl", c.storeUrl}, {"storeScheme", c.storeScheme}}}};
        log::Capture log;
        app.Configure(AppConfig(config));
        EXPECT_EQ(app.OpenURL(app.storeUrl()), c.opened);
        EXPECT_EQ(app.openedUrls().empty(), !c.opened);
        if (!c.opened) {
            EXPECT_TRUE(log.Contains("APP: refused to open URL")) << log.text();
        }
    }
}

TEST_F(ApplicationTest, ConfigurationGivesIdentityAndFrameRate) {
    EXPECT_EQ(app.identifier(), "com.beatstage.game");
    EXPECT_EQ(app.storeUrl(), "market://details?id=com.beatstage.game");
    EXPECT_EQ(app.targetFrameRate(), 144);
    app.SetTargetFrameRate(60);
    EXPECT_EQ(app.targetFrameRate(), 60);
    app.SetTargetFrameRate(0);
    EXPECT_EQ(app.targetFrameRate(), -1);
}

TEST_F(ApplicationTest, ReachabilityDefaultsToLocalNetworkAndFollowsTheDriver) {
    EXPECT_EQ(app.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    app.SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(app.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_STREQ(ToString(NetworkReachability::NotReachable), "NotReachable");
    EXPECT_STREQ(ToString(NetworkReachability::ReachableViaCarrierDataNetwork),
                 "ReachableViaCarrierDataNetwork");
    EXPECT_STREQ(ToString(NetworkReachability::ReachableViaLocalAreaNetwork), "ReachableViaLocalAreaNetwork");
}

TEST_F(ApplicationTest, PauseAndFocusListenersHearOnlyChanges) {
    std::vector<std::string> heard;
    app.AddPauseListener([&](bool paused) { heard.push_back(paused ? "pause" : "resume"); });
    app.AddFocusListener([&](bool focused) { heard.push_back(focused ? "focus" : "blur"); });
    EXPECT_FALSE(app.isPaused());
    EXPECT_TRUE(app.isFocused());

    app.SetFocused(false);
    app.SetPaused(true);
    app.SetPaused(true);
    app.SetPaused(false);
    app.SetFocused(true);
    app.SetFocused(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(ApplicationTest, ListenersMayAddAndRemoveListenersWhileBeingCalled) {
    std::vector<std::string> heard;
    AppListenerId second = 0;
    AppListenerId self = 0;
    self = app.AddPauseListener([&](bool) {
        heard.push_back("first");
        app.RemovePauseListener(self);
        app.RemovePauseListener(second);
        app.AddPauseListener([&](bool) { heard.push_back("late"); });
    });
    second = app.AddPauseListener([&](bool) { heard.push_back("second"); });

    app.SetPaused(true);
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    app.SetPaused(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST_F(ApplicationTest, ResetForgetsListenersAndOpenedAddresses) {
    int calls = 0;
    app.AddPauseListener([&](bool) { ++calls; });
    app.OpenURL("https://example.com");
    app.Reset();
    app.SetPaused(true);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(app.openedUrls().empty());
    EXPECT_FALSE(app.isHeadless());
    EXPECT_TRUE(app.identifier().empty());
}

TEST(ApplicationFacadeTest, StaticCallsReachTheEngineOwnedInstance) {
    ApplicationState& app = Application::Instance();
    app.Reset();
    app.Configure(AppConfig::Load(AppConfig::PackagedPath()));
    app.SetHeadless(true);

    EXPECT_STREQ(Application::version(), BEATSTAGE_VERSION);
    EXPECT_EQ(Application::identifier(), "com.beatstage.game");
    EXPECT_TRUE(Application::OpenURL(Application::storeUrl()));
    EXPECT_EQ(Application::openedUrls(), std::vector<std::string>{app.storeUrl()});
    bool paused = false;
    Application::AddPauseListener([&](bool value) { paused = value; });
    app.SetPaused(true);
    EXPECT_TRUE(paused);
    EXPECT_TRUE(Application::isPaused());
    app.Reset();
}

}  // namespace
}  // namespace engine
