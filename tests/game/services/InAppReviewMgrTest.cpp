/*
 * Follows the review flow of InAppReviewMgr, which has two steps: prepare the review info, then
 * launch the dialog with it. Construction starts a first preparation, and RateAndReview either
 * uses its result or prepares again before launching. The desktop service counts requests and
 * launches and completes them as frames run, so the tests tell the two steps apart by those
 * counts. The last test covers the separate route that opens the store page.
 */
#include <gtest/gtest.h>

#include "ServiceHost.h"
#include "engine/platform/Application.h"
#include "game/services/InAppReviewMgr.h"
#include "sdk/review/DesktopReviewService.h"

namespace game {
namespace {

class InAppReviewMgrTest : public ::testing::Test {
  protected:
    std::unique_ptr<InAppReviewMgr> Make(sdk::DesktopReviewSettings s) {
        service = std::make_shared<sdk::DesktopReviewService>(std::move(s));
        service->InstallOn(env.world);
        // The factory reads the fixture's pointer when it is called, so service must be set by
        // then.
        return std::make_unique<InAppReviewMgr>(nullptr, *env.host, [this] { return service; });
    }

    game_test::ServiceWorld env;
    std::shared_ptr<sdk::DesktopReviewService> service;
};

TEST_F(InAppReviewMgrTest, TwoLaunchesInARowTheSecondPreparesAgain) {
    auto mgr = Make({});
    env.Frames(3);
    EXPECT_TRUE(mgr->hasPreparedInfo());
    // No call was made yet, so this one request comes from construction.
    EXPECT_EQ(service->requestCount(), 1);

    mgr->RateAndReview();
    env.Frames(3);
    EXPECT_EQ(service->requestCount(), 1);  // used the start-up preparation
    EXPECT_EQ(service->launchCount(), 1);
    // A launch uses up the prepared info, which is why the next one has to request again.
    EXPECT_FALSE(mgr->hasPreparedInfo());

    mgr->RateAndReview();
    env.Frames(4);
    EXPECT_EQ(service->requestCount(), 2);
    EXPECT_EQ(service->launchCount(), 2);
    ASSERT_EQ(service->dialogs().size(), 2u);
    EXPECT_EQ(service->dialogs()[1].outcome, "closed");
    EXPECT_FALSE(mgr->hasPreparedInfo());
}

TEST_F(InAppReviewMgrTest, ALaunchDuringTheStartUpPreparationRestartsIt) {
    sdk::DesktopReviewSettings s;
    // With 5 frames per request, the first would finish around frame 5 and the second, started
    // after frame 2, around frame 7. The check after 6 frames falls between them, and by frame 10
    // the launch has happened.
    s.requestFrames = 5;
    auto mgr = Make(s);
    env.Frames(2);
    ASSERT_TRUE(mgr->isPreparing());
    mgr->RateAndReview();
    EXPECT_EQ(service->requestCount(), 2);  // restarted at once
    env.Frames(4);                          // the first request has finished by now, the second not yet
    EXPECT_FALSE(mgr->hasPreparedInfo());   // the stopped preparation stores nothing
    EXPECT_EQ(service->launchCount(), 0);
    env.Frames(4);
    EXPECT_EQ(service->launchCount(), 1);
    env.Frames(2);
    // The stopped preparation must not lead to a second dialog.
    EXPECT_EQ(service->dialogs().size(), 1u);
    EXPECT_FALSE(mgr->hasPreparedInfo());
}

TEST_F(InAppReviewMgrTest, FailedPreparationsLaunchNothing) {
    sdk::DesktopReviewSettings s;
    s.requestError = "no store";
    auto mgr = Make(s);
    env.Frames(3);
    EXPECT_FALSE(mgr->hasPreparedInfo());
    mgr->RateAndReview();
    env.Frames(4);
    // One request from start-up and one from RateAndReview, which found nothing prepared; both
    // fail, so there is nothing to launch.
    EXPECT_EQ(service->requestCount(), 2);
    EXPECT_EQ(service->launchCount(), 0);
}

TEST_F(InAppReviewMgrTest, TheServiceIsCreatedOnFirstUseAndKept) {
    int made = 0;
    auto shared = std::make_shared<sdk::DesktopReviewService>();
    shared->InstallOn(env.world);
    // Counts factory calls; the service is shared, so both launches land on the same object.
    InAppReviewMgr mgr(nullptr, *env.host, [&] {
        ++made;
        return shared;
    });
    mgr.RateAndReview();
    env.Frames(5);
    mgr.RateAndReview();
    env.Frames(5);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(shared->launchCount(), 2);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(InAppReviewMgrStoreTest, DirectlyOpenOpensTheStorePageOfThePackageId) {
    // Opened addresses are kept in a global, so it is cleared before the test for the count and
    // after it for later tests.
    engine::Application::Instance().Reset();
    game_test::ServiceWorld env;
    InAppReviewMgr mgr(nullptr, *env.host, [] { return std::make_shared<sdk::DesktopReviewService>(); });
    mgr.DirectlyOpen();
    ASSERT_EQ(engine::Application::openedUrls().size(), 1u);
    EXPECT_EQ(engine::Application::openedUrls()[0],
              "https://play.google.com/store/apps/details?id=" + engine::Application::identifier());
    engine::Application::Instance().Reset();
}

}  // namespace
}  // namespace game
