/*
 * Walks the consent flow of GDPRMgr against a desktop consent service whose answers arrive as
 * frames run. Make() installs the service on the world and builds the manager, which asks for a
 * consent update and then loads a form without further calls. Tests advance frames, call
 * ShowConsendForm and look at the dialogs, the cached form and the global cause for leaving the
 * game. Settings decide whether consent is required, which step fails and how the dialog is
 * answered.
 */
#include <gtest/gtest.h>

#include "ServiceHost.h"
#include "engine/core/Log.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GeneralVariables.h"
#include "game/services/GDPRMgr.h"
#include "sdk/consent/DesktopConsentService.h"

namespace game {
namespace {

constexpr const char* kDevice = "0123456789ABCDEF0123456789ABCDEF";

class GDPRMgrTest : public ::testing::Test {
  protected:
    // The cause is static and outlives a test, so it is reset on both sides to keep tests
    // independent.
    void SetUp() override { GeneralVariables::causeLeaveGame = CauseLeaveGame::None; }
    void TearDown() override { GeneralVariables::causeLeaveGame = CauseLeaveGame::None; }

    // Replaces the fixture's service on each call, so checks made through it afterwards concern
    // the newest one.
    std::unique_ptr<GDPRMgr> Make(sdk::DesktopConsentSettings s, std::string testDevice = "") {
        service = std::make_shared<sdk::DesktopConsentService>(std::move(s));
        service->InstallOn(env.world);
        return std::make_unique<GDPRMgr>(nullptr, service, std::move(testDevice));
    }

    game_test::ServiceWorld env;
    std::shared_ptr<sdk::DesktopConsentService> service;
};

TEST_F(GDPRMgrTest, TheFormIsShownOnlyWhenLoadedAndConsentIsRequired) {
    struct Case {
        const char* name;
        bool required;
        const char* loadError;
        bool shown;
    };
    const Case cases[] = {
        {"required and loaded", true, "", true},
        {"not required", false, "", false},
        {"form failed to load", true, "no form", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::DesktopConsentSettings s;
        s.required = c.required;
        s.loadError = c.loadError;
        // Leaves the dialog unanswered, so it can still be seen open and no dismissal changes the
        // cause.
        s.choice = "pending";
        auto mgr = Make(s);
        env.Frames(3);  // update, then load, each answered at a frame
        // The form is cached even when consent is not required; in that case it is the consent
        // status that keeps it hidden, not a missing form.
        EXPECT_EQ(mgr->consentFormCache != nullptr, std::string(c.loadError).empty());
        mgr->ShowConsendForm();
        env.Frames(1);
        EXPECT_EQ(service->dialogOpen(), c.shown);
        EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::None);
    }
}

TEST_F(GDPRMgrTest, ShowingBeforeAFormIsLoadedShowsNothing) {
    sdk::DesktopConsentSettings s;
    s.required = true;
    auto mgr = Make(s);
    // The early request is dropped, not queued: four frames later the form could have loaded, yet
    // no dialog has appeared.
    mgr->ShowConsendForm();  // the update has not been answered yet
    env.Frames(4);
    EXPECT_TRUE(service->dialogs().empty());
}

TEST_F(GDPRMgrTest, DismissingTheFormSetsTheCauseSoTheReturnShowsNoAppOpenAd) {
    sdk::DesktopConsentSettings s;
    s.required = true;
    s.choice = "pending";
    auto mgr = Make(s);
    env.Frames(3);
    mgr->ShowConsendForm();
    env.Frames(2);
    // Showing the form alone leaves the cause untouched; only the answer below sets it.
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::None);
    // Changes the live settings, so the dialog already open is answered in the next frame.
    service->settings().choice = "consent";
    env.Frames(1);
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    EXPECT_EQ(service->Status(), sdk::ConsentStatus::Obtained);
    mgr->ShowConsendForm();  // consent obtained: not shown again
    env.Frames(2);
    EXPECT_EQ(service->dialogs().size(), 1u);
}

TEST_F(GDPRMgrTest, TheUpdateAsksForTheEeaWithTheTestDeviceAndLogsItsErrorAtErrorLevel) {
    sdk::DesktopConsentSettings s;
    s.deviceId = kDevice;
    // The same id is the service's own device and the manager's test device; that match is what
    // makes consent required.
    auto mgr = Make(s, kDevice);
    env.Frames(3);
    EXPECT_EQ(service->Status(), sdk::ConsentStatus::Required);  // the test device is in the debug EEA

    // Capturing starts before the failing manager is built, so its messages cannot be missed.
    engine::log::Capture log;
    sdk::DesktopConsentSettings failing;
    failing.required = true;
    failing.updateError = "consent server down";
    auto other = Make(failing);
    env.Frames(3);
    EXPECT_EQ(other->consentFormCache, nullptr);
    EXPECT_TRUE(log.Contains("CONSENT: consent server down")) << log.text();
}

}  // namespace
}  // namespace game
