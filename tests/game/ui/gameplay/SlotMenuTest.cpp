// The menu over a tapped singer: it opens where the singer stands, shows the slot's pause and solo
// states, and its three buttons pause, solo and remove.
#include <gtest/gtest.h>

#include "GameplayScreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/TransformExtension.h"

namespace gameplay_ui_testing {
namespace {

using game::GeneralVariables;

class SlotMenuTest : public GameplayScreenTest {
  protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        EnterBasicGame(game::BeatMode::Gym);
        for (int i = 0; i < 3; ++i) DragBeatTo(FreeBeat(i), Slots()[i]);
        ASSERT_EQ(Stage().CountSlotFilled(), 3);
    }
    // A tap on the singer; the menu must not be open over that singer already (it would take the tap).
    void OpenMenuOn(game::SlotBeatController* slot) {
        Tap(ScreenOf(slot));
        Frames(1);
        ASSERT_EQ(GeneralVariables::slotSelected, slot);
        ASSERT_TRUE(ChildShown("menuOption"));
    }
    bool On(const std::string& button) { return ChildShown("on", button); }
};

TEST_F(SlotMenuTest, TappingASingerOpensTheMenuOverItWholeOnScreen) {
    for (int i : {0, 1, 2}) {
        SCOPED_TRACE(i);
        OpenMenuOn(Slots()[i]);
        const json menu = Send({{"cmd", "find"}, {"name", "menuOption"}, {"under", "UIGameplay"}});
        const float x = menu["screen"][0], y = menu["screen"][1], w = menu["screen"][2];
        EXPECT_GE(x, 0);
        EXPECT_LE(x + w, 1080.5f);
        const engine::Vec2 singer =
            engine::Camera::main()->WorldToScreenPoint(Slots()[i]->transform().position()).xy();
        EXPECT_NEAR(y, singer.y, 1.0f) << "standing on the singer's feet, over its body";
        EXPECT_LE(std::abs(x + w / 2 - singer.x), w / 2) << "over the singer";
    }
}

TEST_F(SlotMenuTest, PauseAndResumeTheSelectedSinger) {
    game::SlotBeatController* slot = Slots()[1];
    OpenMenuOn(slot);
    EXPECT_FALSE(On("bt_pausecurrent"));
    TapNamed("bt_pausecurrent");
    EXPECT_TRUE(slot->IsPausing);
    EXPECT_TRUE(On("bt_pausecurrent"));
    EXPECT_FALSE(Slots()[0]->IsPausing);

    // Reopened, the menu shows the slot's state.
    OpenMenuOn(Slots()[0]);
    EXPECT_FALSE(On("bt_pausecurrent"));
    OpenMenuOn(slot);
    EXPECT_TRUE(On("bt_pausecurrent"));
    TapNamed("bt_pausecurrent");
    EXPECT_FALSE(slot->IsPausing);
    EXPECT_FALSE(On("bt_pausecurrent"));
}

TEST_F(SlotMenuTest, SoloPausesEveryOtherSingerAndEndingItResumesThemAll) {
    game::SlotBeatController* solo = Slots()[2];
    OpenMenuOn(Slots()[0]);
    TapNamed("bt_pausecurrent");  // paused on its own before the solo
    OpenMenuOn(solo);
    TapNamed("bt_pauseother");
    EXPECT_TRUE(solo->IsPauseOthers);
    EXPECT_FALSE(solo->IsPausing);
    EXPECT_TRUE(Slots()[0]->IsPausing);
    EXPECT_TRUE(Slots()[1]->IsPausing);
    EXPECT_TRUE(On("bt_pauseother"));

    // The menu over a paused singer shows no solo; back over the soloed one it does.
    OpenMenuOn(Slots()[0]);
    EXPECT_FALSE(On("bt_pauseother"));
    OpenMenuOn(solo);
    EXPECT_TRUE(On("bt_pauseother"));
    TapNamed("bt_pauseother");
    EXPECT_FALSE(solo->IsPauseOthers);
    for (int i : {0, 1}) EXPECT_FALSE(Slots()[i]->IsPausing) << i;
    EXPECT_FALSE(On("bt_pauseother"));
}

TEST_F(SlotMenuTest, RemoveTakesTheBeatOffFreesItsButtonAndClosesTheMenu) {
    game::SlotBeatController* slot = Slots()[1];
    const std::string beat = slot->id;
    OpenMenuOn(slot);
    TapNamed("bt_closemenu");
    EXPECT_TRUE(slot->IsSlotEmpty());
    EXPECT_FALSE(Button(beat).IsOff());
    EXPECT_FALSE(ChildShown("menuOption"));
    EXPECT_EQ(Stage().CountSlotFilled(), 2);
}

TEST_F(SlotMenuTest, StartingADragClosesTheMenu) {
    OpenMenuOn(Slots()[0]);
    Drag(ScreenOf(FreeBeat(3)), ScreenOf(Slots()[4]));
    EXPECT_FALSE(ChildShown("menuOption"));
    EXPECT_EQ(Slots()[4]->id, FreeBeat(3));
}

}  // namespace
}  // namespace gameplay_ui_testing

namespace gameplay_ui_testing {
namespace {

// The pause button says what a tap on it will do, and a tap beside the menu and the singers closes
// the menu, while a tap on another singer moves it there.
TEST_F(SlotMenuTest, PauseCaptionFollowsTheStateAndATapElsewhereClosesTheMenu) {
    auto caption = [this] {
        const engine::Transform* label = VondelFramework::TransformExtension::FindTransformRecursive(
            &Screen().bt_pauseCurrentSound->transform(), "txt_label");
        return label->gameObject().GetComponent<engine::Text>()->text;
    };
    OpenMenuOn(Slots()[1]);
    EXPECT_EQ(caption(), "Pause");
    TapNamed("bt_pausecurrent");
    EXPECT_EQ(caption(), "Play");
    OpenMenuOn(Slots()[0]);
    EXPECT_EQ(caption(), "Pause");
    OpenMenuOn(Slots()[1]);
    EXPECT_EQ(caption(), "Play");
    TapNamed("bt_pausecurrent");
    EXPECT_EQ(caption(), "Pause");

    const engine::Vec2 beside = engine::Camera::main()->WorldToScreenPoint({4.6f, 6.0f, 0}).xy();
    Tap(beside);
    Frames(1);
    EXPECT_FALSE(ChildShown("menuOption"));
}

}  // namespace
}  // namespace gameplay_ui_testing
