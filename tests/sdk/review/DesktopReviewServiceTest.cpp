/*
 * Drives the desktop review service by hand, one Poll() per frame. A finished request gives
 * information, which a launch then uses to show a dialog that stays open until the settings hold
 * an answer.
 */
#include <gtest/gtest.h>

#include "sdk/review/DesktopReviewService.h"

namespace sdk {
namespace {

// With three frames the request is still open after two polls and done after the third. An empty
// error text means success, so information is present exactly when there is no error.
TEST(DesktopReviewServiceTest, ARequestFinishesAfterItsFramesWithInformationOrItsError) {
    for (const char* error : {"", "store unreachable"}) {
        SCOPED_TRACE(error);
        DesktopReviewSettings s;
        s.requestFrames = 3;
        s.requestError = error;
        DesktopReviewService service(s);
        auto request = service.RequestReviewFlow();
        service.Poll();
        service.Poll();
        EXPECT_FALSE(request->isDone());
        service.Poll();
        EXPECT_TRUE(request->isDone());
        EXPECT_EQ(request->error(), error);
        EXPECT_EQ(request->info().has_value(), std::string(error).empty());
    }
}

TEST(DesktopReviewServiceTest, ALaunchShowsTheDialogUntilAnsweredAndInformationServesOnce) {
    DesktopReviewSettings s;
    s.choice = "pending";
    DesktopReviewService service(s);
    auto request = service.RequestReviewFlow();
    service.Poll();
    ASSERT_TRUE(request->info().has_value());
    auto launch = service.LaunchReviewFlow(*request->info());
    service.Poll();
    EXPECT_FALSE(launch->isDone());
    ASSERT_EQ(service.dialogs().size(), 1u);
    EXPECT_TRUE(service.dialogs()[0].open);
    // Changes the settings the service is using, so the answer reaches the dialog that is already
    // open.
    service.settings().choice = "rated";
    service.Poll();
    EXPECT_TRUE(launch->succeeded());
    EXPECT_EQ(service.dialogs()[0].outcome, "rated");

    // The information was used up by the first launch: this one ends without success and opens no
    // second dialog.
    auto again = service.LaunchReviewFlow(*request->info());
    service.Poll();
    EXPECT_TRUE(again->isDone());
    EXPECT_FALSE(again->succeeded());
    EXPECT_EQ(service.dialogs().size(), 1u);
}

}  // namespace
}  // namespace sdk
