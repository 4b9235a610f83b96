// Dragging a beat from the palette onto the stage: drops on empty and filled slots, every way a
// drop is cancelled, the presses that start no drag, and what a player sees on the way: the slot
// under the dragged beat lights up, a press on a beat already on the stage shakes its button.
#include <gtest/gtest.h>

#include <cmath>

#include "GameplayScreenFixture.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/data/GameConfig.h"

namespace gameplay_ui_testing {
namespace {

using game::GeneralVariables;

// Each test starts in a Gym Basic game with an empty stage. Whole gestures go through Drag, while
// single touch phases are sent where a test must look at the state between press and release.
class DragDropTest : public GameplayScreenTest {
  protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        EnterBasicGame(game::BeatMode::Gym);
    }
    // Nothing in flight once a gesture is over.
    void ExpectNoDrag() {
        // A drag leaves traces in four places: the shared flag, the tween, the picture under the
        // finger and the screen's beat id. A cancel that forgets one of them would show up here.
        EXPECT_FALSE(GeneralVariables::isDraggingBeat);
        EXPECT_FALSE(Screen().tweenDragging.IsActive());
        EXPECT_FALSE(ChildShown("beatDraging"));
        EXPECT_TRUE(Screen().draggingBeatId().empty());
    }
    engine::Vec2 WorldToScreen(engine::Vec2 world) {
        return engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy();
    }
    // Sends one phase and runs no extra frame. After an "up" the caller must run one, since the
    // drop happens on the first frame without a touch.
    void Touch(const char* phase, engine::Vec2 p) {
        Send({{"cmd", "touch"}, {"phase", phase}, {"x", p.x}, {"y", p.y}});
    }
    // How bright the slot's character is drawn: the default character's tint (0 dim, 1 lit), or the
    // placed singer's fill toward white.
    static float Glow(const game::SlotBeatController& slot) {
        // The two kinds of slot use different scales, so a value is compared with the same slot's
        // own resting value. For an empty slot, white gives 1 and the off colour gives 0; another
        // colour fails the test. The early return of -1 keeps front() from being called on an
        // empty list.
        if (slot.IsSlotEmpty()) {
            std::vector<engine::SpriteRenderer*> renderers;
            slot.defaultGuy->GetComponentsInChildren(renderers, true);
            EXPECT_FALSE(renderers.empty());
            if (renderers.empty()) return -1;
            const engine::Color tint = renderers.front()->color;
            if (tint == engine::Color::White()) return 1;
            EXPECT_EQ(tint, game::GameConfig::COLOR_DEFAULTGUY_OFF);
            return 0;
        }
        return slot.beatGuy()->GetComponentInChildren<engine::SkeletonAnimation>(true)->material().GetFloat(
            "_FillPhase", 0);
    }
};

// Moves one held beat over an empty, a playing and a paused slot in turn, going to bare stage
// after each, then drops it on the playing one.
TEST_F(DragDropTest, ADraggedBeatLightsTheSlotUnderItEmptyOrFilledAndTheDropLeavesNoneLit) {
    const std::string playing = FreeBeat(0), paused = FreeBeat(1), dragged = FreeBeat(2);
    DragBeatTo(playing, Slots()[2]);
    DragBeatTo(paused, Slots()[3]);
    Slots()[3]->PauseBeat();
    struct Case {
        const char* what;
        game::SlotBeatController* slot;
        float resting;
    };
    // The resting values are read before the press, while no slot is lit. Each slot keeps its own,
    // so a paused singer may rest at a different brightness from a playing one.
    const Case cases[] = {
        {"empty", Slots()[0], Glow(*Slots()[0])},
        {"filled", Slots()[2], Glow(*Slots()[2])},
        {"filled and paused", Slots()[3], Glow(*Slots()[3])},
    };
    // The same world point serves as bare stage in the cancelled-drop test, so leaving a slot for
    // it puts the beat over no slot.
    const engine::Vec2 bare = WorldToScreen({4.75f, 3.0f});
    Touch("down", ScreenOf(dragged));
    ASSERT_TRUE(GeneralVariables::isDraggingBeat);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Touch("move", ScreenOf(c.slot));
        EXPECT_GT(Glow(*c.slot), c.resting) << "lit while the beat is over it";
        for (const Case& other : cases) {
            // The slot under the beat is skipped and the other two must be at rest, so a highlight
            // left behind on the previous slot is caught.
            if (other.slot == c.slot) continue;
            EXPECT_FLOAT_EQ(Glow(*other.slot), other.resting) << other.what;
        }
        Touch("move", bare);
        EXPECT_FLOAT_EQ(Glow(*c.slot), c.resting) << "back to its own look once the beat has left";
    }
    // The drop goes to a filled slot, so the highlight has to end although the singer that was lit
    // is replaced by a new one.
    Touch("move", ScreenOf(Slots()[2]));
    Touch("up", ScreenOf(Slots()[2]));
    Frames(1);
    ASSERT_EQ(Slots()[2]->id, dragged);
    EXPECT_FLOAT_EQ(Glow(*Slots()[2]), 0) << "the new singer is drawn as it is";
    // For this empty slot 0 means the default character's off tint; for the filled slot above it
    // means no fill toward white.
    EXPECT_FLOAT_EQ(Glow(*Slots()[0]), 0);
    ExpectNoDrag();
}

// Covers the feedback for a beat in use: the button moves sideways while the finger is down, then
// settles exactly where it was, and neither stage nor palette changes.
TEST_F(DragDropTest, APressOnABeatAlreadyOnTheStageShakesItsButtonInPlace) {
    const std::string placed = FreeBeat(0);
    DragBeatTo(placed, Slots()[0]);
    game::BeatButton& button = Button(placed);
    engine::RectTransform& rect = *button.transform().rect();
    // Copied by value before the press, because the shake changes the position that rect refers
    // to.
    const engine::Vec2 place = rect.anchoredPosition;

    Touch("down", ScreenOf(placed));
    EXPECT_TRUE(button.IsShaking());
    float widest = 0;
    // Thirty frames of 1/60 s cover half a second. The largest distance to either side is kept, as
    // a single frame could catch the button near its centre, and the height must not change in any
    // of them.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        widest = std::max(widest, std::fabs(rect.anchoredPosition.x - place.x));
        EXPECT_FLOAT_EQ(rect.anchoredPosition.y, place.y);
    }
    Touch("up", ScreenOf(placed));
    EXPECT_GT(widest, 4.0f) << "a shake a player can see";
    backend->Advance(0.5);
    EXPECT_FALSE(button.IsShaking());
    EXPECT_EQ(rect.anchoredPosition, place) << "at rest where the palette put it";
    EXPECT_EQ(Slots()[0]->id, placed);
    EXPECT_TRUE(button.IsOff());
    ExpectNoDrag();

    // Laid out again mid-shake (a new theme's palette), it rests in its new place.
    Touch("down", ScreenOf(placed));
    // Three frames are 0.05 s, which leaves the button in the middle of its shake when the
    // position is overwritten below.
    Frames(3);
    const engine::Vec2 laidOut = place + engine::Vec2{0, -50};
    // Simulates a new layout 50 units lower. A shake that ended by restoring the position from the
    // time of the press would undo it.
    rect.anchoredPosition = laidOut;
    Touch("up", ScreenOf(placed));
    backend->Advance(0.5);
    EXPECT_EQ(rect.anchoredPosition, laidOut);
    rect.anchoredPosition = place;

    // A free beat starts a drag and a locked one waits for its video: neither shakes.
    for (const std::string& beat : {FreeBeat(1), LockedBeat()}) {
        SCOPED_TRACE(beat);
        // Press and release at the same point, so the free beat's drag ends on the palette and
        // reaches no slot.
        Drag(ScreenOf(beat), ScreenOf(beat));
        EXPECT_FALSE(Button(beat).IsShaking());
    }
}

// Sends the phases one by one to check the state at press, during the move and after release; the
// slot must stay empty until the last of these.
TEST_F(DragDropTest, ADropOnAnEmptySlotPutsTheBeatThereAndGreysItsButton) {
    const std::string beat = FreeBeat();
    game::SlotBeatController* slot = Slots()[0];
    ASSERT_TRUE(slot->IsSlotEmpty());

    // While the finger is down the beat is in use and its picture follows the finger.
    Send({{"cmd", "touch"}, {"phase", "down"}, {"x", ScreenOf(beat).x}, {"y", ScreenOf(beat).y}});
    EXPECT_TRUE(GeneralVariables::isDraggingBeat);
    EXPECT_TRUE(Button(beat).IsOff());
    EXPECT_TRUE(ChildShown("beatDraging"));
    const engine::Vec2 over = ScreenOf(slot);
    Send({{"cmd", "touch"}, {"phase", "move"}, {"x", over.x}, {"y", over.y}});
    const json image = Send({{"cmd", "find"}, {"name", "beatDraging"}, {"under", "UIGameplay"}});
    // The reported rectangle holds a corner in entries 0 and 1 and its size in 2 and 3, so corner
    // plus half the size is the centre: a corner at 500 with a width of 80 gives 540. One pixel of
    // difference is allowed.
    EXPECT_NEAR(float(image["screen"][0]) + float(image["screen"][2]) / 2, over.x, 1.0f);
    EXPECT_NEAR(float(image["screen"][1]) + float(image["screen"][3]) / 2, over.y, 1.0f);
    EXPECT_TRUE(slot->IsSlotEmpty()) << "nothing drops while the finger is down";
    Send({{"cmd", "touch"}, {"phase", "up"}, {"x", over.x}, {"y", over.y}});
    Frames(1);

    EXPECT_FALSE(slot->IsSlotEmpty());
    EXPECT_EQ(slot->id, beat);
    EXPECT_TRUE(Button(beat).IsOff()) << "the beat is on stage now";
    EXPECT_EQ(Stage().CountSlotFilled(), 1);
    ExpectNoDrag();
    const json palette = State()["palette"];
    // Palette entries are in button order, so the button's index finds its entry in the snapshot.
    EXPECT_TRUE(palette[Button(beat).index()]["off"]);
}

TEST_F(DragDropTest, ADropOnAFilledSlotReplacesItsBeatAndFreesTheOldButton) {
    const std::string first = FreeBeat(0), second = FreeBeat(1);
    game::SlotBeatController* slot = Slots()[2];
    DragBeatTo(first, slot);
    ASSERT_EQ(slot->id, first);

    DragBeatTo(second, slot);
    EXPECT_EQ(slot->id, second);
    EXPECT_FALSE(Button(first).IsOff()) << "the replaced beat can be dragged again";
    EXPECT_TRUE(Button(second).IsOff());
    // Still one: the second beat took the place of the first and did not fill another slot.
    EXPECT_EQ(Stage().CountSlotFilled(), 1);
    ExpectNoDrag();

    // The freed beat goes onto another slot.
    DragBeatTo(first, Slots()[3]);
    EXPECT_EQ(Slots()[3]->id, first);
    EXPECT_EQ(Stage().CountSlotFilled(), 2);
}

// Repeats one drag with the same beat and a different release point each time. As the passes share
// one game, a button left greyed or a slot filled by one of them is noticed at once.
TEST_F(DragDropTest, EveryCancelledDropFreesTheButtonAndTouchesNoSlot) {
    // Something in the world that takes touches but is no slot.
    engine::GameObject* prop = runtime->world().CreateGameObject("prop");
    prop->transform().SetPosition({0, -1, 0});
    // A square of 0.4 around (0, -1), so the case that releases at exactly that point hits its
    // centre.
    prop->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
    Frames(1);

    game::SlotBeatController* locked = Slots()[7];
    ASSERT_TRUE(locked->IsSlotLock()) << "the eighth slot waits for a rewarded video";
    struct Case {
        const char* where;
        // A function and not a stored point, so the position is worked out when its case runs.
        std::function<engine::Vec2()> point;
    };
    const std::vector<Case> cases = {
        {"back on the palette", [&] { return ScreenOf(FreeBeat(3)); }},
        {"on the control bar",
         [&] {
             // In screen pixels, with y growing upward: the middle of the 1080 wide screen and 20
             // below the top of its 2520 height.
             return engine::Vec2{540, 2500};
         }},
        {"on bare stage",
         [&] {
             return WorldToScreen({4.75f, 3.0f});
         }},
        {"on a collider that is no slot",
         [&] {
             return WorldToScreen({0, -1});
         }},
        {"on the locked slot", [&] { return ScreenOf(locked); }},
    };
    const std::string beat = FreeBeat();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        Drag(ScreenOf(beat), c.point());
        EXPECT_FALSE(Button(beat).IsOff());
        EXPECT_EQ(Stage().CountSlotFilled(), 0);
        for (game::SlotBeatController* slot : Slots()) EXPECT_TRUE(slot->IsSlotEmpty());
        ExpectNoDrag();
    }
    // Releasing a beat over the locked slot must not open it either.
    EXPECT_TRUE(locked->IsSlotLock());
}

// Three presses that must start no drag: on a beat already placed, on a beat locked by an ad, and
// with a second finger while the first one is dragging.
TEST_F(DragDropTest, PressesOnABeatInUseOrLockedOrDuringAnotherDragStartNothing) {
    const std::string placed = FreeBeat(0), dragged = FreeBeat(1), other = FreeBeat(2);
    DragBeatTo(placed, Slots()[0]);
    ASSERT_TRUE(Button(placed).IsOff());

    const std::string locked = LockedBeat();
    for (const std::string& beat : {placed, locked}) {
        SCOPED_TRACE(beat);
        // Released over an empty slot, where a drag started by mistake would leave a beat behind.
        Drag(ScreenOf(beat), ScreenOf(Slots()[1]));
        EXPECT_TRUE(Slots()[1]->IsSlotEmpty());
        EXPECT_EQ(Slots()[0]->id, placed);
        ExpectNoDrag();
    }
    EXPECT_TRUE(Button(locked).IsAds()) << "a press alone unlocks nothing";

    // A second finger on another beat while one drag runs is ignored.
    Send({{"cmd", "touch"}, {"phase", "down"}, {"x", ScreenOf(dragged).x}, {"y", ScreenOf(dragged).y}});
    // Pushed straight into the input with finger id 1, since the touch commands used here name no
    // finger. The frame after it lets the screen see the press.
    runtime->world().input().PushTouchDown(1, ScreenOf(other));
    Frames(1);
    EXPECT_EQ(Screen().draggingBeatId(), dragged);
    EXPECT_FALSE(Button(other).IsOff());
    // The second finger lifts first. That must not end the drag, which goes on to slot 4 with the
    // first finger.
    runtime->world().input().PushTouchUp(1, ScreenOf(other));
    Send({{"cmd", "touch"}, {"phase", "move"}, {"x", ScreenOf(Slots()[4]).x}, {"y", ScreenOf(Slots()[4]).y}});
    Send({{"cmd", "touch"}, {"phase", "up"}, {"x", ScreenOf(Slots()[4]).x}, {"y", ScreenOf(Slots()[4]).y}});
    Frames(1);
    EXPECT_EQ(Slots()[4]->id, dragged);
    ExpectNoDrag();
}

// Leaves through the scene manager while the finger is still down, as a release arriving
// afterwards must find no beat to drop.
TEST_F(DragDropTest, LeavingTheGameMidDragCancelsItInsteadOfDroppingLater) {
    const std::string beat = FreeBeat();
    Send({{"cmd", "touch"}, {"phase", "down"}, {"x", ScreenOf(beat).x}, {"y", ScreenOf(beat).y}});
    ASSERT_TRUE(GeneralVariables::isDraggingBeat);
    Root().sceneMgr->BackToHome();
    // Checked with no frame in between, so the cancel has to happen inside the BackToHome call
    // itself.
    EXPECT_FALSE(GeneralVariables::isDraggingBeat);
    EXPECT_FALSE(Screen().tweenDragging.IsActive());
    EXPECT_FALSE(Button(beat).IsOff());
    Send({{"cmd", "touch"}, {"phase", "up"}, {"x", 540}, {"y", 1500}});
    // A drop happens on the first frame without a touch, so two frames are enough for a leftover
    // drag to show itself.
    Frames(2);
    EXPECT_EQ(Stage().CountSlotFilled(), 0);
}

}  // namespace
}  // namespace gameplay_ui_testing
