// The engine showcase scene, loaded headless as the window would show it: its content parses, the
// skeleton and the tile map load, and taps on its two buttons change the counter text.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/app/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/ui/Text.h"
#include "game/core/GameComponents.h"
#include "game/core/ShowcaseCounter.h"
#include "support/TempFolder.h"

namespace game {
namespace {

class ShowcaseScene : public testing::Test {
  protected:
    testing_support::TempFolder data;
    engine::LaunchOptions options = [this] {
        engine::LaunchOptions o;
        o.headless = true;
        o.dataDir = data.path();
        return o;
    }();
    engine::Runtime runtime{options};

    void SetUp() override {
        RegisterGameComponents();
        runtime.world().LoadScene("Scenes/Showcase");
        runtime.Frame(0);  // the switch happens at the end of the frame
        runtime.Frame(1.0 / 60);
    }
    void TearDown() override {
        engine::Application::Instance().Reset();
        engine::Screen::Reset();
    }

    engine::GameObject& Find(const std::string& name) {
        engine::GameObject* o = runtime.world().Find(name);
        if (!o) ADD_FAILURE() << "no object " << name;
        return o ? *o : *runtime.world().root(0);
    }
    std::string CounterText() {
        auto* text = Find("TapCount").GetComponent<engine::Text>();
        return text ? text->text : "<no text>";
    }
    // A press and a release at a screen point, each in its own frame.
    void Tap(engine::Vec2 screen) {
        runtime.world().input().PushTouchDown(0, screen);
        runtime.Frame(1.0 / 60);
        runtime.world().input().PushTouchUp(0, screen);
        runtime.Frame(1.0 / 60);
    }
};

TEST_F(ShowcaseScene, LoadsEveryPartItShows) {
    EXPECT_EQ(runtime.world().activeSceneName(), "Showcase");
    auto* singer = Find("Singer").GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(singer, nullptr);
    EXPECT_TRUE(singer->loaded());
    auto* board = Find("Board").GetComponent<engine::Tilemap>();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->loaded());
    EXPECT_EQ(board->GetTileName({0, 0}), "stone");
    EXPECT_EQ(board->GetTileName({4, 1}), "water");
    EXPECT_EQ(board->GetTileName({9, 3}), "grass");
    EXPECT_NE(Find("CanvasMain").GetComponent<ShowcaseCounter>(), nullptr);
}

TEST_F(ShowcaseScene, TapsOnTheButtonsCountAndReset) {
    // The buttons' centres, in screen pixels of the 1080 x 2520 reference screen.
    const engine::Vec2 tapButton{290, 160}, resetButton{790, 160};
    EXPECT_EQ(CounterText(), "Taps: 0");
    Tap(tapButton);
    EXPECT_EQ(CounterText(), "Taps: 1");
    Tap(tapButton);
    Tap(tapButton);
    EXPECT_EQ(CounterText(), "Taps: 3");
    Tap({540, 1260});  // the world, not a button
    EXPECT_EQ(CounterText(), "Taps: 3");
    Tap(resetButton);
    EXPECT_EQ(CounterText(), "Taps: 0");
}

}  // namespace
}  // namespace game
