// The services as the automation driver sees them: answers changed by command, and the snapshot's
// "notifications" and "dialogs" sections.
#include <gtest/gtest.h>

#include <fstream>

#include "ServiceHost.h"
#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/driver/Driver.h"
#include "engine/resources/Resources.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GeneralVariables.h"
#include "game/services/GDPRMgr.h"
#include "game/services/InAppReviewMgr.h"
#include "game/services/NotificationMgr.h"
#include "game/services/ServicesSnapshot.h"
#include "sdk/consent/DesktopConsentService.h"
#include "sdk/desktop/DesktopDriverCommands.h"
#include "sdk/desktop/DesktopPlatformServices.h"
#include "sdk/notifications/DesktopNotificationService.h"
#include "sdk/review/DesktopReviewService.h"
#include "support/HeadlessDriverFixture.h"

namespace game {
namespace {

using nlohmann::json;

class ServicesDriverTest : public testing_support::HeadlessDriverFixture {
  protected:
    void SetUp() override {
        // The temporary stream is closed at the end of this statement, so the whole table is on
        // disk before the manager created below can read it. Its one row asks for hour 20 and a
        // repeat after 24 hours.
        std::ofstream(data.path() / "dataNotification.csv")
            << "type,idChannel,id,title,content,timeHours,intervalTime\n"
               "NotiDaily1,daily,7,Come back,Beats wait,20,24\n";
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({data.path()});
        GeneralVariables::causeLeaveGame = CauseLeaveGame::None;
        runtime.world().MakeCurrent();
        host = runtime.world().CreateGameObject("GameMgr")->AddComponent<game_test::RoutineHost>();

        sdk::DesktopNotificationSettings n;
        // The permission question stays open, so nothing is scheduled until a test answers it by
        // command.
        n.permissionAnswer = sdk::PermissionStatus::RequestPending;
        // The clock stands still, which makes the firing time expected below exact. The manager is
        // given the same clock, so that both sides agree on the current time.
        n.clock = [] { return MakeLocalDateTime(2026, 12, 23, 21, 30); };
        notifications = std::make_shared<sdk::DesktopNotificationService>(n);
        notifications->InstallOn(runtime.world());
        sdk::DesktopConsentSettings c;
        c.required = true;
        c.choice = "pending";
        consent = std::make_shared<sdk::DesktopConsentService>(c);
        consent->InstallOn(runtime.world());
        sdk::DesktopReviewSettings r;
        r.choice = "pending";
        review = std::make_shared<sdk::DesktopReviewService>(r);
        review->InstallOn(runtime.world());

        platform = std::make_shared<sdk::DesktopPlatformServices>(consent, review, notifications);
        notificationMgr =
            std::make_unique<NotificationMgr>(nullptr, *host, platform->notifications(), n.clock);
        gdprMgr = std::make_unique<GDPRMgr>(nullptr, platform->consent(), "");
        reviewMgr = std::make_unique<InAppReviewMgr>(nullptr, *host, [this] { return platform->review(); });
        // The view holds raw pointers and the section keeps its own copy of it, because this local
        // ends with SetUp. The managers and the platform must therefore be alive whenever a
        // snapshot is taken.
        ServicesView view{notificationMgr.get(), gdprMgr.get(), reviewMgr.get(), platform.get()};
        platform->AddDriverCommands(driver);
        runtime.AddSnapshotSection([view](json& s) { AddServicesSnapshot(view, s); });
    }
    void TearDown() override {
        // These are shared by the whole process, so they are put back for the tests that follow.
        // The base TearDown has to be called by hand, since this override replaces it.
        GeneralVariables::causeLeaveGame = CauseLeaveGame::None;
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        HeadlessDriverFixture::TearDown();
    }

    game_test::RoutineHost* host = nullptr;
    std::shared_ptr<sdk::DesktopNotificationService> notifications;
    std::shared_ptr<sdk::DesktopConsentService> consent;
    std::shared_ptr<sdk::DesktopReviewService> review;
    std::shared_ptr<sdk::DesktopPlatformServices> platform;
    std::unique_ptr<NotificationMgr> notificationMgr;
    std::unique_ptr<GDPRMgr> gdprMgr;
    std::unique_ptr<InAppReviewMgr> reviewMgr;
};

TEST_F(ServicesDriverTest, ThePermissionAnswerSetByCommandSchedulesAndTheSnapshotListsIt) {
    EXPECT_TRUE(Send(R"({"cmd":"frames","n":3})")["ok"]);
    // Three frames with the question still open give an empty list, not a missing key.
    EXPECT_EQ(Send(R"({"cmd":"state"})")["notifications"], json::array());
    json r = Send(R"({"cmd":"notifications","set":{"permission":"allowed"}})");
    ASSERT_TRUE(r["ok"]) << r.dump();
    // The new answer is taken up by the frame loop, so one frame has to pass before the list is
    // read.
    Send(R"({"cmd":"frames","n":1})");
    json list = Send(R"({"cmd":"state"})")["notifications"];
    ASSERT_EQ(list.size(), 1u) << list.dump();
    EXPECT_EQ(list[0]["id"], 7);
    EXPECT_EQ(list[0]["channel"], "daily");
    // At 21:30 today's 20:00 is gone, so the first firing is 20:00 on the following day, and from
    // there it repeats by the row's 24 hours.
    EXPECT_EQ(list[0]["fireTime"], "2026-12-24 20:00:00");
    EXPECT_EQ(list[0]["intervalHours"], 24.0);
    EXPECT_EQ(list[0]["status"], "Scheduled");
}

TEST_F(ServicesDriverTest, TheConsentDialogIsShownInTheSnapshotAndAnsweredByCommand) {
    Send(R"({"cmd":"frames","n":3})");
    gdprMgr->ShowConsendForm();
    Send(R"({"cmd":"frames","n":2})");
    json dialogs = Send(R"({"cmd":"state"})")["dialogs"];
    EXPECT_EQ(dialogs["consent"]["status"], "Required");
    EXPECT_EQ(dialogs["consent"]["shown"], json::parse(R"([{"open":true,"outcome":""}])"));
    // Changing the choice while the form is open answers that form: the record below turns from
    // open to closed, and no second one is added.
    ASSERT_TRUE(Send(R"({"cmd":"consent","set":{"choice":"decline"}})")["ok"]);
    Send(R"({"cmd":"frames","n":1})");
    dialogs = Send(R"({"cmd":"state"})")["dialogs"];
    EXPECT_EQ(dialogs["consent"]["shown"], json::parse(R"([{"open":false,"outcome":"decline"}])"));
    // Obtained means that the form has been answered; a refusal ends in this status too.
    EXPECT_EQ(dialogs["consent"]["status"], "Obtained");
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
}

TEST_F(ServicesDriverTest, TheReviewDialogIsAnsweredByCommand) {
    Send(R"({"cmd":"frames","n":2})");
    reviewMgr->RateAndReview();
    Send(R"({"cmd":"frames","n":2})");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["dialogs"]["review"]["shown"],
              json::parse(R"([{"open":true,"outcome":""}])"));
    // Until this command the review stays open with an empty outcome, because the fixture's choice
    // is "pending".
    ASSERT_TRUE(Send(R"({"cmd":"review","set":{"choice":"rated"}})")["ok"]);
    Send(R"({"cmd":"frames","n":1})");
    EXPECT_EQ(Send(R"({"cmd":"state"})")["dialogs"]["review"]["shown"],
              json::parse(R"([{"open":false,"outcome":"rated"}])"));
}

TEST_F(ServicesDriverTest, BadSettingsAreRefusedAndChangeNothing) {
    // Covers an unknown word, a missing "set", wrong types and numbers out of bounds. 2.9 must not
    // be cut down to 2, 1e300 does not fit an int, where a plain cast would be undefined, and 0 is
    // below the smallest count accepted.
    const char* lines[] = {
        R"({"cmd":"notifications","set":{"permission":"maybe"}})",
        R"({"cmd":"notifications"})",
        R"({"cmd":"consent","set":{"choice":"yes"}})",
        R"({"cmd":"consent","set":{"required":"no"}})",
        R"({"cmd":"review","set":{"choice":"five stars"}})",
        R"({"cmd":"review","set":{"requestFrames":"two"}})",
        R"({"cmd":"review","set":{"requestFrames":2.9}})",
        R"({"cmd":"review","set":{"requestFrames":1e300}})",
        R"({"cmd":"review","set":{"requestFrames":0}})",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        json r = Send(line);
        EXPECT_FALSE(r["ok"]);
        EXPECT_TRUE(r["error"].is_string());
    }
    // A refused command must leave the values from SetUp standing, not a half-applied setting.
    EXPECT_EQ(notifications->permissionAnswer(), sdk::PermissionStatus::RequestPending);
    EXPECT_EQ(consent->settings().choice, "pending");
    EXPECT_TRUE(consent->settings().required);
    EXPECT_EQ(review->settings().choice, "pending");
}

}  // namespace
}  // namespace game
