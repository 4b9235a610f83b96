// The desktop stand-ins for the system dialogs, driven by the game's consent and review managers.
#include <gtest/gtest.h>

#include "ServiceHost.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GeneralVariables.h"
#include "game/services/GDPRMgr.h"
#include "game/services/InAppReviewMgr.h"
#include "sdk/consent/DesktopConsentService.h"
#include "sdk/desktop/DesktopDialogs.h"
#include "sdk/desktop/DesktopPlatformServices.h"
#include "sdk/review/DesktopReviewService.h"

namespace game {
namespace {

// Walks the path one name at a time: "panel/bt_decline" finds "panel" first and then "bt_decline"
// beneath it. A step that is not found gives null, and an empty path gives the panel itself.
engine::GameObject* Child(engine::GameObject* panel, const char* path) {
    engine::Transform* t = &panel->transform();
    std::string rest = path;
    for (size_t slash; !rest.empty();) {
        slash = rest.find('/');
        t = t->Find(rest.substr(0, slash));
        if (!t) return nullptr;
        // The last name has to empty the rest by hand: npos + 1 wraps to 0, so substr would give
        // the same name again and the loop would look for it one level deeper.
        rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
    }
    return &t->gameObject();
}

class ServiceDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GeneralVariables::causeLeaveGame = CauseLeaveGame::None;
        sdk::DesktopConsentSettings c;
        c.required = true;
        // With "pending" the settings give no answer, so the form stays open until the test
        // presses a button.
        c.choice = "pending";
        consent = std::make_shared<sdk::DesktopConsentService>(c);
        consent->InstallOn(env.world);
        sdk::DesktopReviewSettings r;
        r.choice = "pending";
        review = std::make_shared<sdk::DesktopReviewService>(r);
        review->InstallOn(env.world);
        platform = std::make_shared<sdk::DesktopPlatformServices>(consent, review, nullptr);
        gdpr = std::make_unique<GDPRMgr>(nullptr, platform->consent(), "");
        // The service is fetched through the platform at the moment of the call, so the lambda
        // needs the fixture's platform to outlive the manager.
        reviewMgr =
            std::make_unique<InAppReviewMgr>(nullptr, *env.host, [this] { return platform->review(); });
        layer = env.world.CreateGameObject("CanvasPopupGeneral");
        platform->ShowDialogsOn(*env.world.CreateGameObject("ServiceDialogs"), &layer->transform());
        dialogs = platform->dialogs();
        ASSERT_NE(dialogs, nullptr);
    }
    // The cause is a global that outlives the fixture, and the consent test leaves it at ShowAds.
    void TearDown() override { GeneralVariables::causeLeaveGame = CauseLeaveGame::None; }

    // Members are destroyed from the last to the first: the managers go before the platform and
    // services they use, and the world goes at the end.
    game_test::ServiceWorld env;
    std::shared_ptr<sdk::DesktopConsentService> consent;
    std::shared_ptr<sdk::DesktopReviewService> review;
    std::shared_ptr<sdk::DesktopPlatformServices> platform;
    std::unique_ptr<GDPRMgr> gdpr;
    std::unique_ptr<InAppReviewMgr> reviewMgr;
    engine::GameObject* layer = nullptr;
    sdk::DesktopDialogs* dialogs = nullptr;
};

TEST_F(ServiceDialogsTest, TheConsentPanelShowsWhileOpenAndItsButtonAnswers) {
    env.Frames(3);
    EXPECT_EQ(dialogs->consentPanel(), nullptr);  // nothing shown yet
    EXPECT_FALSE(platform->dialogShown());
    gdpr->ShowConsendForm();
    env.Frames(1);
    engine::GameObject* panel = dialogs->consentPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(platform->dialogShown());
    EXPECT_EQ(&panel->transform().parent()->gameObject(), layer);
    ASSERT_NE(Child(panel, "panel/txt_title"), nullptr);
    EXPECT_EQ(Child(panel, "panel/txt_title")->GetComponent<engine::Text>()->text, "Your privacy");
    engine::GameObject* decline = Child(panel, "panel/bt_decline");
    ASSERT_NE(decline, nullptr);
    decline->GetComponent<engine::Button>()->Click();
    env.Frames(2);
    // The raw pointer is still valid here because an answer hides the panel and does not destroy
    // it.
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(platform->dialogShown());
    ASSERT_EQ(consent->dialogs().size(), 1u);
    EXPECT_EQ(consent->dialogs()[0].outcome, "decline");
    // Declining sets the same cause as accepting does in the startup test: the closing of the form
    // matters, not the answer.
    EXPECT_EQ(GeneralVariables::causeLeaveGame, CauseLeaveGame::ShowAds);
    EXPECT_EQ(consent->settings().choice, "pending");  // the configured answer is untouched
}

TEST_F(ServiceDialogsTest, TheReviewPanelIsReusedForEveryLaunch) {
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        env.Frames(2);
        reviewMgr->RateAndReview();
        env.Frames(4);
        ASSERT_NE(dialogs->reviewPanel(), nullptr);
        EXPECT_TRUE(dialogs->reviewPanel()->activeSelf());
        Child(dialogs->reviewPanel(), "panel/bt_accept")->GetComponent<engine::Button>()->Click();
        env.Frames(2);
        EXPECT_FALSE(dialogs->reviewPanel()->activeSelf());
        EXPECT_EQ(review->dialogs().back().outcome, "rated");
    }
    EXPECT_EQ(review->dialogs().size(), 2u);
    // Two launches leave two records but one child under the layer; a panel built anew each time
    // would make it two.
    EXPECT_EQ(layer->transform().childCount(), 1u);
}

TEST_F(ServiceDialogsTest, NoDialogIsShownOnceThePanelsAreGone) {
    env.Frames(3);
    gdpr->ShowConsendForm();
    env.Frames(2);
    ASSERT_TRUE(platform->dialogShown());
    // Destroyed while the consent panel is still open, so the platform has to notice the loss
    // itself; the fixture's own dialogs pointer must not be used after this.
    env.world.Destroy(dialogs->gameObject());
    env.Frames(1);
    EXPECT_EQ(platform->dialogs(), nullptr);
    EXPECT_FALSE(platform->dialogShown());
}

}  // namespace
}  // namespace game
