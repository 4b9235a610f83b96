// A snake game from the map list to its end and back: restarting and going home clear everything
// (the pooled singers of the parts leave before the parts do), the glide and the snap, the map list's
// locks and the theme a game draws.
#include <gtest/gtest.h>

#include <set>

#include "SnakeWorld.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "game/core/GameEvents.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/snake/PopupChooseLevelSnake.h"
#include "game/snake/PopupSnakeGameFailed.h"
#include "game/snake/UIGameplaySnake.h"
#include "game/stage/StageFakes.h"
#include "game/ui/PopupMgr.h"
#include "sdk/analytics/AnalyticsServices.h"

namespace snake_test {
namespace {

using Dir = game::DirectionType;

class SnakeLifecycle : public SnakeWorld {
  protected:
    // Follows the name to its loaded prefab and from there to the pool's last active copy. Null
    // stands for a prefab not loaded, a popup not shown, one under an inactive parent, or one
    // without a Panel.
    template <class Panel>
    Panel* Shown(game::UIName name) const {
        const engine::GameObject* prefab = root()->popupMgr->LoadedTemplate(name);
        engine::GameObject* shown = prefab ? VondelFramework::SimplePool::GetLastActiveobj(prefab) : nullptr;
        return shown && shown->activeInHierarchy() ? shown->GetComponent<Panel>() : nullptr;
    }
    // The "PlayMiniGame" events logged so far, as their second parameter ("PlayLevel" 1, ...).
    static std::vector<std::string> MiniGameEvents() {
        // An event whose second parameter is named "PlayLevel" with value "2" becomes "PlayLevel
        // 2". The value has to be stored as text: get<std::string> throws on a number.
        std::vector<std::string> out;
        for (const auto& e : sdk::AnalyticsServices::Current()->events())
            if (e["name"] == "PlayMiniGame")
                out.push_back(e["params"][1]["name"].get<std::string>() + " " +
                              e["params"][1]["value"].get<std::string>());
        return out;
    }
};

TEST_F(SnakeLifecycle, RestartAndGoingHomeReturnThePartsSingersToTheirPoolBeforeThePartsGo) {
    enum class End { Restart, Home, LoadOverIt };
    for (End end : {End::Restart, End::Home, End::LoadOverIt}) {
        // Loading over a standing board counts as a restart, because both end on the same map at
        // its beginning.
        const bool restart = end != End::Home;
        EnterSnake(kOpen);
        // Three foods eaten make three parts, each with a singer in a stage slot, which is where
        // the 3 below comes from.
        for (int i = 0; i < 3; ++i) EatAhead(Dir::Up);
        Advance(0.3);
        // Weak references can be asked after the object is gone: a destroyed part reads as null,
        // while a raw pointer would dangle.
        std::vector<engine::WeakRef<engine::GameObject>> singers;
        std::vector<engine::WeakRef<engine::GameObject>> parts;
        for (auto* part : head().snakeBodyParts) {
            ASSERT_NE(part->Slot()->beatGuy(), nullptr);
            singers.emplace_back(part->Slot()->beatGuy());
            parts.emplace_back(part->gameObject());
        }
        ASSERT_EQ(stage()->slotsFilled.size(), 3u);
        if (end == End::LoadOverIt) {
            board().LoadGame();  // a new board over a standing one
        } else if (restart) {
            Tick(Dir::Right);
            Tick(Dir::Right);
            Tick(Dir::Right);
            Tick(Dir::Right);
            Tick(Dir::Right);
            Tick(Dir::Right);  // off the right edge
            auto* popup = Shown<game::PopupSnakeGameFailed>(game::UIName::PopupSnakeGameFailed);
            ASSERT_NE(popup, nullptr);
            popup->OnClickRestart();
        } else {
            root()->sceneMgr->BackToHome();
        }
        // Gives the destruction of the parts time to take effect before the references are read.
        Frames(2);
        for (size_t k = 0; k < singers.size(); ++k) {
            // The part must be gone and its singer alive: one still attached to the part would
            // have been destroyed with it.
            EXPECT_EQ(parts[k].get(), nullptr) << "part " << k << " is gone";
            engine::GameObject* singer = singers[k].get();
            ASSERT_NE(singer, nullptr) << "the pooled singer " << k << " survives its part";
            EXPECT_FALSE(singer->activeSelf()) << "singer " << k << " is back in its pool";
            // The singer is inactive by now, so the search has to include inactive objects;
            // otherwise it would find no voice and the check would pass unseen.
            auto* voice = singer->GetComponentInChildren<engine::AudioSource>(true);
            EXPECT_FALSE(voice && voice->isPlaying()) << "singer " << k << " is silent";
        }
        EXPECT_TRUE(stage()->slotsFilled.empty());
        EXPECT_EQ(board().scoreLevel, 0);
        EXPECT_FALSE(board().isOver);
        EXPECT_FALSE(root()->popupMgr->CheckPopupActive(game::UIName::PopupSnakeGameFailed));
        if (restart) {
            // The same map again, from the start: no body, a full beat list (less the first food's).
            EXPECT_EQ(HeadIndex(), (engine::CellPos{2, 1}));
            EXPECT_TRUE(head().snakeBodyParts.empty());
            EXPECT_EQ(board().speed, 4.0f);
            EXPECT_EQ(board().idBeatsRemain.size(), 8u);
            EXPECT_EQ(board().TileValue(3, 5), "1") << "the old body's cells are free again";
            EXPECT_TRUE(
                Shown<game::UIGameplaySnake>(game::UIName::UIGameplaySnake)->bt_TapStart->activeSelf());
            // Checked for the popup's restart alone, not for the direct LoadGame call.
            if (end == End::Restart) {
                EXPECT_FALSE(stage()->IsLoopRunning()) << "the conductor has reset the clock";
            }
            EXPECT_EQ(snapshot()["snake"]["moves"], 0);
        } else {
            EXPECT_EQ(board().snakeHead, nullptr);
            EXPECT_EQ(board().goMap, nullptr);
            EXPECT_TRUE(root()->popupMgr->CheckPopupActive(game::UIName::UIHome));
        }
        // Brings the three passes back to the same starting point; after End::Home it is a second
        // call on a board already cleared.
        root()->sceneMgr->BackToHome();
        Frames(1);
    }
}

TEST_F(SnakeLifecycle, PartsGlideOverOneTickOrSnapByTheRemoteFlag) {
    auto services = stage_test::FakeServices::Install(*root());
    for (bool snap : {false, true}) {
        services.Set(game::FirebaseRemoteKey::IsUseSnakeMoveTypeSnap, snap);
        EnterSnake(kOpen);
        Tick(Dir::Up);  // to cell (3, 3): its centre is (3.5, 3.5) in the map
        const float y0 = head().transform().localPosition().y;
        // One check serves both modes: right after the tick a snapping head must already be at
        // 3.5, a gliding one must not.
        EXPECT_EQ(y0 == 3.5f, snap) << "snap " << snap;
        // A tick lasts 1 / speed seconds, 0.25 s at speed 4, so this is half of it: from 2.5 the
        // head should have come to 3.0.
        Advance(0.5 / board().speed);
        const float yHalf = head().transform().localPosition().y;
        if (!snap) {
            EXPECT_NEAR(yHalf, 3.0f, 0.05f) << "half way, linearly";
        }
        // Makes 1.1 ticks in all. The glide must stop at its target; running on would give 3.6.
        Advance(0.6 / board().speed);
        EXPECT_FLOAT_EQ(head().transform().localPosition().y, 3.5f);
        root()->sceneMgr->BackToHome();
        Frames(1);
    }
}

TEST_F(SnakeLifecycle, ALockedMapLosesItsLockAtTheFirstTapAndOpensWithTheReward) {
    auto services = stage_test::FakeServices::Install(*root());
    root()->popupMgr->ShowPopup(game::UIName::PopupChooseLevelSnake, game::CanvasType::CanvasPopupHome);
    Frames(1);
    auto* list = Shown<game::PopupChooseLevelSnake>(game::UIName::PopupChooseLevelSnake);
    ASSERT_NE(list, nullptr);
    // A card without a lock gives null here and fails at the assertion, where taking the address
    // directly would go through a null transform.
    engine::GameObject* lock = list->Card(kTiny)->transform().Find("lock")
                                   ? &list->Card(kTiny)->transform().Find("lock")->gameObject()
                                   : nullptr;
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->activeSelf());
    EXPECT_FALSE(list->Card(kOpen)->transform().Find("lock")->gameObject().activeSelf());

    services.applovin->grantReward = false;  // the player closes the video early
    list->OnClickMap(kTiny);
    EXPECT_EQ(services.applovin->Count("RewardVideo"), 1);
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_NE(game::GeneralVariables::gameMode, game::GameMode::Snake) << "not entered without the reward";
    list->OnClickMap(kTiny);  // the lock is off: in at once, no second video
    EXPECT_EQ(services.applovin->Count("RewardVideo"), 1);
    EXPECT_EQ(game::GeneralVariables::gameMode, game::GameMode::Snake);
    EXPECT_EQ(game::GeneralVariables::levelSnakeSelected, kTiny);
    EXPECT_NE(board().snakeHead, nullptr);
    EXPECT_FALSE(root()->popupMgr->CheckPopupActive(game::UIName::PopupChooseLevelSnake));
    // A single event: the tap that did not lead into the game has logged none.
    EXPECT_EQ(MiniGameEvents(), (std::vector<std::string>{"PlayLevel 2"}));
}

TEST_F(SnakeLifecycle, TheFirstSnakeGamePlaysBabyOrChildrenAndLaterOnesAnyOfNineThemes) {
    std::set<game::BeatMode> later;
    EXPECT_TRUE(game::PrefsMgr::IsFirstPlayMiniGameSnake());
    // The draw itself uses up the first-game state: it is true before and false after.
    const game::BeatMode first = game::PopupChooseLevelSnake::DrawTheme();
    EXPECT_TRUE(first == game::BeatMode::Baby || first == game::BeatMode::Children);
    EXPECT_FALSE(game::PrefsMgr::IsFirstPlayMiniGameSnake());
    // With nine equally likely themes, the chance that 400 draws miss any one is about 9 x
    // (8/9)^400, far below 1e-18.
    for (int i = 0; i < 400; ++i) later.insert(game::PopupChooseLevelSnake::DrawTheme());
    EXPECT_EQ(later, (std::set<game::BeatMode>(std::begin(game::PopupChooseLevelSnake::kThemes),
                                               std::end(game::PopupChooseLevelSnake::kThemes))));
    // Would still fail if RatDance were added to kThemes, which the comparison above would accept.
    EXPECT_EQ(later.count(game::BeatMode::RatDance), 0u);
}

}  // namespace
}  // namespace snake_test
