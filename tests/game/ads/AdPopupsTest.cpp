/*
 * Runs the ad break popup and the medium rectangle popup in a test world whose ad SDK records the
 * calls it gets. Tests show a popup through the popup manager, step game time, then read its
 * labels and buttons and the recorded calls. The break counts down to an interstitial request and
 * closes itself; the medium popup shows a rectangle, counts down to its close button and takes the
 * rectangle away when it is hidden. The last test checks how the panel is sized around the
 * rectangle.
 */
#include <gtest/gtest.h>

#include "AdsTestWorld.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/PopupAdsBreak.h"
#include "game/ads/PopupAdsMedium.h"
#include "game/ui/CanvasType.h"
#include "game/ui/UIName.h"

using game::AdsType;
using game::CanvasType;
using game::UIName;

namespace {

class AdPopupsTest : public ads_testing::AdsTestWorld {
  protected:
    std::string inter;

    void SetUp() override {
        AdsTestWorld::SetUp();
        // The exact text of the recorded call, verb and ad unit, that the tests count; it is put
        // together after the base set-up.
        inter = "ShowInterstitial " + MaxUnit(AdsType::Interstitial);
        StartApplovin();
    }
    engine::GameObject* Show(UIName name) {
        return root->popupMgr->ShowPopup(name, CanvasType::CanvasPopupGeneral);
    }
    // Searches the popup's whole tree for the countdown label. A missing label gives an empty
    // string, which fails the comparison instead of crashing; one that is found must carry a Text.
    static std::string Label(engine::GameObject* popup) {
        auto* found =
            VondelFramework::TransformExtension::FindTransformRecursive(&popup->transform(), "txt_cooldown");
        return found ? found->gameObject().GetComponent<engine::Text>()->text : "";
    }
};

TEST_F(AdPopupsTest, TheAdBreakCountsThreeTwoOneZeroInGameTimeThenAsksForAnInterstitialAndCloses) {
    engine::GameObject* popup = Show(UIName::PopupAdsBreak);
    std::vector<std::string> labels = {Label(popup)};
    bool askedBeforeZero = false;
    for (int second = 1; second <= 3; ++second) {
        // Each second is split so that the requests are also counted an eighth of a second before
        // it ends; the last look is at 2.875 s.
        Run(0.875);
        askedBeforeZero = askedBeforeZero || max.Count(inter) > 0;
        Run(0.125);
        // By the third second the popup has closed itself, so its label is not read; the zero is
        // checked through timeCoolDown below.
        labels.push_back(second < 3 ? Label(popup) : "0");
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_FALSE(askedBeforeZero);
    EXPECT_EQ(popup->GetComponent<game::PopupAdsBreak>()->timeCoolDown, 0);
    EXPECT_EQ(max.Count(inter), 1u);
    EXPECT_FALSE(popup->activeSelf()) << "the break closes itself";
    // Ends the first ad and reports a new one as loaded, so that the second break has one to ask
    // for.
    max.Hidden(sdk::AdFormat::Interstitial, MaxUnit(AdsType::Interstitial));
    max.Loaded(sdk::AdFormat::Interstitial, MaxUnit(AdsType::Interstitial));

    // A paused game holds the count; showing it again starts from 3.
    game::TimeMgr::lastTimeShowInter = std::numeric_limits<float>::lowest();
    // The time of the last interstitial was just reset, so the spacing between ads does not hold
    // this break back.
    popup = Show(UIName::PopupAdsBreak);
    world.SetTimeScale(0);
    // Longer than the whole countdown, so any count that ignored the time scale would have run
    // out.
    Run(5);
    EXPECT_EQ(Label(popup), "3");
    world.SetTimeScale(1);
    Run(3);
    EXPECT_EQ(max.Count(inter), 2u);
}

TEST_F(AdPopupsTest, AnAdBreakEndingUnderTheMediumRectanglePopupAsksForNoInterstitial) {
    Show(UIName::PopupAdsMedium);
    // The test means nothing unless the medium popup is really up when the break ends. The break
    // still closes itself; only its request is left out.
    ASSERT_TRUE(root->popupMgr->CheckPopupActive(UIName::PopupAdsMedium));
    engine::GameObject* popup = Show(UIName::PopupAdsBreak);
    Run(3);
    EXPECT_EQ(max.Count(inter), 0u);
    EXPECT_FALSE(popup->activeSelf());
}

TEST_F(AdPopupsTest, AnAdBreakHiddenEarlyNeverFiresItsInterstitial) {
    Show(UIName::PopupAdsBreak);
    Run(1);
    root->popupMgr->HidePopUp(UIName::PopupAdsBreak);
    // Runs well past the 3 s mark, so a countdown that outlived its popup would show as a request.
    Run(5);
    EXPECT_EQ(max.Count(inter), 0u);
}

TEST_F(AdPopupsTest, TheMediumRectanglePopupOffersItsCloseButtonAfterThreeSeconds) {
    const std::string mrec = MaxUnit(AdsType::MRecBanner);
    engine::GameObject* popup = Show(UIName::PopupAdsMedium);
    auto* medium = popup->GetComponent<game::PopupAdsMedium>();
    ASSERT_NE(medium->bt_close, nullptr);
    ASSERT_NE(medium->txt_coolDown, nullptr);
    // The rectangle is asked for on showing the popup, before any time passes.
    EXPECT_EQ(max.Count("ShowMRec " + mrec), 1u);
    std::vector<std::string> labels;
    // Each pass looks before its second runs, so the states at 0, 1 and 2 s are checked, with the
    // button still hidden at 2 s.
    for (int second = 0; second < 3; ++second) {
        labels.push_back(medium->txt_coolDown->text);
        EXPECT_FALSE(medium->bt_close->gameObject()->activeSelf());
        EXPECT_TRUE(medium->txt_coolDown->gameObject()->activeSelf());
        Run(1);
    }
    labels.push_back("0");
    EXPECT_EQ(labels, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_TRUE(medium->bt_close->gameObject()->activeSelf());
    EXPECT_FALSE(medium->txt_coolDown->gameObject()->activeSelf());

    medium->bt_close->Click();
    EXPECT_FALSE(popup->activeSelf());
    EXPECT_EQ(max.calls.back(), "HideMRec " + mrec);

    // Shown again: a fresh count-down, the button hidden again.
    popup = Show(UIName::PopupAdsMedium);
    // medium was fetched at the first showing, so this also relies on the popup object being
    // reused.
    EXPECT_EQ(medium->txt_coolDown->text, "3");
    EXPECT_FALSE(medium->bt_close->gameObject()->activeSelf());
}

TEST_F(AdPopupsTest, TheMediumRectangleLeavesWithItsPopupHoweverThePopupIsHidden) {
    const std::string mrec = MaxUnit(AdsType::MRecBanner);
    Show(UIName::PopupAdsMedium);
    Run(1);
    // Hides the popup through the manager, without the close button, so removing the rectangle
    // must not depend on the click.
    root->popupMgr->HidePopUp(UIName::PopupAdsMedium);
    EXPECT_EQ(max.calls.back(), "HideMRec " + mrec);
}

TEST_F(AdPopupsTest, TheMediumRectanglePopupClosesAtOnceWithoutARectangle) {
    // Ads are off when the flag is set and the version given with it is the running one; here that
    // leaves the popup without a rectangle.
    SetRemote("IsOffAds", true);
    SetRemote("VersionGameOffAds", std::string(engine::Application::version()));
    engine::GameObject* popup = Show(UIName::PopupAdsMedium);
    world.Step(kStep);
    EXPECT_FALSE(popup->activeSelf()) << "closed within the frame it was shown in";
    EXPECT_FALSE(root->popupMgr->CheckPopupActive(UIName::PopupAdsMedium));
    EXPECT_EQ(max.Count("ShowMRec " + MaxUnit(AdsType::MRecBanner)), 0u);
    EXPECT_EQ(popup->GetComponent<game::PopupAdsMedium>()->txt_coolDown->text, "3") << "no count-down began";

    // Shown again once the rectangle is there, the same instance counts down.
    SetRemote("IsOffAds", false);
    // Clearing the flag alone is enough; the version stays set. After 1 s the label has gone from
    // 3 to 2.
    EXPECT_EQ(Show(UIName::PopupAdsMedium), popup);
    Run(1);
    EXPECT_EQ(popup->GetComponent<game::PopupAdsMedium>()->txt_coolDown->text, "2");
}

TEST_F(AdPopupsTest, ThePanelIsFittedAroundTheRectangleAtTheEndOfTheFrame) {
    // 1080 x 2520 at 420 dpi: 320 x 250 dp are 840 x 656.25 pixels, plus the 98-unit band.
    const auto fit = game::PopupAdsMedium::FitPanel({1080, 2520}, {1080, 2520}, 2520, 420);
    // One dp is 420 / 160 = 2.625 pixels, so 320 dp give 840. The canvas has the same size as the
    // screen here, so pixels and canvas units agree.
    EXPECT_FLOAT_EQ(fit.anchoredPosition.y, 18);
    EXPECT_FLOAT_EQ(fit.size.x, 840);
    EXPECT_FLOAT_EQ(fit.size.y, 656.25f + 98);
    // 120 pixels of unsafe screen move it down by half of that, in canvas units.
    const auto inset = game::PopupAdsMedium::FitPanel({1080, 2520}, {1080, 2520}, 2400, 420);
    // The safe height is 2520 - 2400 = 120 pixels short, and half of that is 60.
    EXPECT_FLOAT_EQ(inset.anchoredPosition.y, 18 - 60);

    engine::GameObject* popup = Show(UIName::PopupAdsMedium);
    // The panel is fitted at the end of a frame, so one step has to run before its size is read.
    world.Step(kStep);
    auto* panel = popup->GetComponent<game::PopupAdsMedium>()->imgPanel;
    ASSERT_NE(panel, nullptr);
    const engine::Vec2 popupSize = popup->transform().rect()->size();
    // The expected fit is worked out from the live popup and screen sizes, so the check does not
    // depend on the test screen's numbers.
    const auto expected = game::PopupAdsMedium::FitPanel(
        popupSize, {float(engine::Screen::width()), float(engine::Screen::height())},
        engine::Screen::safeArea().h, engine::Screen::dpi());
    EXPECT_FLOAT_EQ(panel->transform().rect()->size().y, expected.size.y);
    EXPECT_FLOAT_EQ(panel->transform().rect()->anchoredPosition.y, expected.anchoredPosition.y);
}

}  // namespace
