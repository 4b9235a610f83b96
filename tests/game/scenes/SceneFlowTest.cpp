// The switches between the home screen and a game, the rating asked once on the way home, the ads
// offered on later returns, and the loading scene that opens "Home".
#include <gtest/gtest.h>

#include <functional>

#include "../stage/StageFakes.h"
#include "../stage/StageWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/GameEvents.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/LoadingMgr.h"
#include "game/ui/PopupMgr.h"

namespace stage_test {
namespace {

using game::GeneralVariables;

class SceneFlow : public StageWorld {
  protected:
    FakeServices fakes;
    void SetUp() override {
        StageWorld::SetUp();
        fakes = FakeServices::Install(*root());
    }
    bool Shown(game::UIName name) const { return root()->popupMgr->CheckPopupActive(name); }
};

TEST_F(SceneFlow, TheFirstReturnHomeAsksForARatingOnceAndLaterOnesOfferAnAd) {
    EnterBasic(game::BeatMode::Gym);
    root()->sceneMgr->BackToHome();
    EXPECT_FALSE(game::PrefsMgr::IsRateGame());
    Advance(0.9);
    EXPECT_FALSE(game::PrefsMgr::IsRateGame());
    Advance(0.2);
    EXPECT_TRUE(game::PrefsMgr::IsRateGame());
    EXPECT_EQ(GeneralVariables::causeLeaveGame, game::CauseLeaveGame::RateGame);
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 0);

    // Later returns: an interstitial at once without a medium rectangle...
    EnterBasic(game::BeatMode::Gym);
    root()->sceneMgr->BackToHome();
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 1);
    // ...and with one loaded, its popup a second later instead.
    fakes.applovin->mrecLoaded = true;
    EnterBasic(game::BeatMode::Gym);
    Advance(1.1);  // the entry's own medium rectangle popup
    root()->popupMgr->HidePopUp(game::UIName::PopupAdsMedium);
    root()->sceneMgr->BackToHome();
    EXPECT_EQ(fakes.applovin->Count("Interstitial"), 1);
    EXPECT_FALSE(Shown(game::UIName::PopupAdsMedium));
    Advance(1.05);
    EXPECT_TRUE(Shown(game::UIName::PopupAdsMedium));
}

TEST_F(SceneFlow, WithTheRatingSwitchedOffRemotelyEveryReturnOffersAnAd) {
    fakes.Set(game::FirebaseRemoteKey::IsOffShowRateBackHome, true);
    for (int i = 1; i <= 2; ++i) {
        EnterBasic(game::BeatMode::Gym);
        root()->sceneMgr->BackToHome();
        Advance(1.1);
        EXPECT_EQ(fakes.applovin->Count("Interstitial"), i);
    }
    EXPECT_FALSE(game::PrefsMgr::IsRateGame());
    EXPECT_EQ(GeneralVariables::causeLeaveGame, game::CauseLeaveGame::None);
}

TEST_F(SceneFlow, SwitchingScreensRunsAtTimeScaleOneAndMovesTheLayersAndMusic) {
    EnterBasic(game::BeatMode::Gym);
    EXPECT_TRUE(root()->popupMgr->trCanvasGameplay->gameObject().activeSelf());
    EXPECT_FALSE(root()->popupMgr->trCanvasHome->gameObject().activeSelf());
    EXPECT_TRUE(root()->popupMgr->loadingOverlay->activeSelf());
    engine::Time::SetTimeScale(0);  // a popup paused the game
    root()->sceneMgr->BackToHome();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(root()->popupMgr->trCanvasHome->gameObject().activeSelf());
    EXPECT_FALSE(root()->popupMgr->trCanvasGameplay->gameObject().activeSelf());
    EXPECT_TRUE(Shown(game::UIName::UIHome));
    Advance(0.5);
    EXPECT_FALSE(root()->popupMgr->loadingOverlay->activeSelf());  // it hides itself
    EXPECT_EQ(snapshot()["panels"], nlohmann::json::array({"UIHome"}));
}

TEST_F(SceneFlow, EnteringAGameShowsTheMediumRectangleLaterOrAsksForTheCollapsibleBanner) {
    EnterBasic(game::BeatMode::Gym);
    EXPECT_EQ(fakes.applovin->Count("Banner"), 1);  // no medium rectangle: the banner rule runs
    Advance(1.1);
    EXPECT_FALSE(Shown(game::UIName::PopupAdsMedium));
    root()->sceneMgr->BackToHome();
    Advance(1.1);

    fakes.applovin->mrecLoaded = true;
    EnterBasic(game::BeatMode::Gym);
    Advance(0.9);
    EXPECT_FALSE(Shown(game::UIName::PopupAdsMedium));
    Advance(0.2);
    EXPECT_TRUE(Shown(game::UIName::PopupAdsMedium));
}

// Home, back and in again within the second: only the show of the screen the player is on happens.
TEST_F(SceneFlow, ASwiftRoundTripHomeNeverOpensTwoMediumRectanglePopups) {
    game::PrefsMgr::SetIsRateGame(true);  // so the way home offers an ad
    fakes.applovin->mrecLoaded = true;
    // Pooled copies are named "PopupAdsMedium (n)".
    std::function<int(const engine::GameObject&)> countIn = [&](const engine::GameObject& o) {
        int count = o.activeInHierarchy() && o.name().starts_with("PopupAdsMedium") ? 1 : 0;
        for (size_t i = 0; i < o.childCount(); ++i) count += countIn(*o.child(i));
        return count;
    };
    auto popupsShown = [&] {
        int count = 0;
        for (const auto& r : engine::World::Current()->roots()) count += countIn(*r);
        return count;
    };
    EnterBasic(game::BeatMode::Gym);
    Advance(1.1);
    ASSERT_EQ(popupsShown(), 1);
    root()->popupMgr->HidePopUp(game::UIName::PopupAdsMedium);

    root()->sceneMgr->BackToHome();
    Advance(0.4);
    EnterBasic(game::BeatMode::Gym);
    Advance(0.8);  // the home show would be due now
    EXPECT_EQ(popupsShown(), 0) << "the show scheduled on the way home outlived the home screen";
    Advance(0.3);
    EXPECT_EQ(popupsShown(), 1);

    // In and out again within the second: the entry's show does not follow the player home.
    root()->popupMgr->HidePopUp(game::UIName::PopupAdsMedium);
    root()->sceneMgr->BackToHome();
    Advance(0.3);
    EnterBasic(game::BeatMode::Gym);
    Advance(0.3);
    root()->sceneMgr->BackToHome();
    Advance(1.05);
    EXPECT_EQ(popupsShown(), 1);
    Advance(2);
    EXPECT_EQ(popupsShown(), 1);
}

TEST_F(SceneFlow, LeavingABasicGameResetsTheStageBeforeItQuits) {
    EnterBasic(game::BeatMode::Wedding);
    slot(0).ApplyBeat("w_1", false);
    bool emptyWhenLeaving = false;
    root()->gameEvents->onLeaveGame.Add([&] {});  // the stage's own handler came first
    root()->gameEvents->onLeaveGame.Add([&] { emptyWhenLeaving = slot(0).IsSlotEmpty(); });
    root()->sceneMgr->BackToHome();
    EXPECT_TRUE(emptyWhenLeaving);
    EXPECT_FALSE(stage()->trContainBeatsBasicMode->gameObject().activeSelf());
    EXPECT_FALSE(stage()->trContainBg->gameObject().activeSelf());
}

// The loading scene, on its own: it waits, then "Home" replaces it.
class LoadingScene : public StageWorld {};

TEST_F(LoadingScene, WaitsSixTenthsOfASecondThenLoadsHome) {
    game::LoadingMgr::targetSceneName.clear();
    engine::World& world = runtime->world();
    world.LoadScene("Scenes/Loading");
    Frames(2);
    ASSERT_EQ(world.activeSceneName(), "Loading");
    EXPECT_EQ(game::LoadingMgr::targetSceneName, "Home");
    Advance(0.55);
    EXPECT_EQ(world.activeSceneName(), "Loading");
    Advance(0.1);
    EXPECT_EQ(world.activeSceneName(), "Home");
}

}  // namespace
}  // namespace stage_test

namespace stage_test {
namespace {

TEST_F(SceneFlow, TheBackKeyGoesHomeFromAGameUnlessPausedAndClosesTheGameFromHome) {
    EnterBasic(game::BeatMode::Gym);
    Advance(0.3);
    engine::Time::SetTimeScale(0);  // a popup holds the game
    runtime->world().input().PushKeyDown(engine::Key::Back);
    Frames(2);
    EXPECT_TRUE(Shown(game::UIName::UIGameplay));
    engine::Time::SetTimeScale(1);
    runtime->world().input().PushKeyDown(engine::Key::Back);
    Frames(2);
    EXPECT_FALSE(Shown(game::UIName::UIGameplay));
    EXPECT_TRUE(Shown(game::UIName::UIHome));
    EXPECT_EQ(stage()->trContainBeatsBasicMode->childCount(), 0);
    EXPECT_FALSE(runtime->quitRequested());

    // On the home screen, once the transition overlay is gone, the back key closes the game on a
    // second press.
    Advance(0.6);
    runtime->world().input().PushKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_FALSE(runtime->quitRequested());
    runtime->world().input().PushKeyDown(engine::Key::Back);
    Frames(1);
    EXPECT_TRUE(runtime->quitRequested());
}

}  // namespace
}  // namespace stage_test
