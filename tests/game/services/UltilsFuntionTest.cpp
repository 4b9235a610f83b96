/*
 * Checks the static helpers one group at a time: loading sprites and text by path, parsing
 * enumerations, shuffling, weighted picks and the touch test. The resource tests run on a
 * temporary folder that their fixture fills and makes the single root, and the usual roots are
 * restored afterwards. Random and Screen are shared by the whole process too, so the tests that
 * rely on them seed or reset them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/PngWriter.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/services/UltilsFuntion.h"
#include "support/TempFolder.h"

using VondelFramework::RandomData;
using VondelFramework::UltilsFuntion;

namespace {

// Stands in for the game's theme enumeration, which lives with the shared game state.
enum class Theme { Gym = 0, Wedding = 1, Ghost = 2 };

}  // namespace

// The specialization has to be declared outside the unnamed namespace and before ParseEnum is
// first used with Theme, which is why that namespace is closed and opened again around it.
template <>
struct VondelFramework::EnumNames<Theme> {
    static constexpr EnumName<Theme> list[] = {
        {"Gym", Theme::Gym}, {"Wedding", Theme::Wedding}, {"Ghost", Theme::Ghost}};
};

namespace {

// ---- packaged resources ----

class UltilsFuntionResources : public ::testing::Test {
  protected:
    testing_support::TempFolder dir;

    void SetUp() override {
        engine::Resources::Instance().SetRoots({dir.path()});
        engine::Resources::Instance().ClearCache();
        std::filesystem::create_directories(dir.path() / "Icons");
        const std::vector<uint8_t> pixels(8 * 2 * 4, 255);
        // Both images are the same; what differs is the .sprite.json beside the first. Without one
        // the image is a single sprite named after its file.
        ASSERT_TRUE(engine::WritePng((dir.path() / "Icons/sheet.png").string(), 8, 2, pixels));
        ASSERT_TRUE(engine::WritePng((dir.path() / "Icons/plain.png").string(), 8, 2, pixels));
        // "icon" and "icon,big" are there to tell the splits apart: cutting "Icons/sheet,icon,big"
        // at the last comma would look for "big" in a sheet called "Icons/sheet,icon".
        Write("Icons/sheet.sprite.json", R"({"sprites":[{"name":"icon","rect":[0,0,2,2]},
            {"name":"icon,big","rect":[2,0,4,2]},{"name":"star","rect":[6,0,2,2]}]})");
        Write("dataBeats.csv", "id,name\n1,Kick\n");
    }
    void TearDown() override {
        engine::Resources::Instance().ClearCache();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    }
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir.path() / rel) << text; }
};

TEST_F(UltilsFuntionResources, SpritePathsNameASpriteOrASheetAndASpriteSplitAtTheFirstComma) {
    struct Case {
        const char* path;
        const char* expected;  // sprite name, or null for none
    };
    const Case cases[] = {
        {"Icons/sheet,star", "star"},
        {"Icons/sheet,icon,big", "icon,big"},  // the second comma is part of the name
        {"Icons/sheet,icon", "icon"},
        {"Icons/sheet,STAR", nullptr},  // exact names
        {"Icons/sheet,nothing", nullptr},
        {"Icons/plain", "plain"},
        {"Icons/missing", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::SpritePtr sprite = UltilsFuntion::LoadSpriteFromPath(c.path);
        if (!c.expected) {
            EXPECT_EQ(sprite, nullptr);
            continue;
        }
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name, c.expected);
    }
}

TEST_F(UltilsFuntionResources, LoadTextFileGivesTheWholeTextAndEmptyForMissingOrNonTextResources) {
    EXPECT_EQ(UltilsFuntion::LoadTextFile("dataBeats"), "id,name\n1,Kick\n");
    EXPECT_EQ(UltilsFuntion::LoadTextFile("dataNothing"), "");
    EXPECT_EQ(UltilsFuntion::LoadTextFile("Icons/plain.png"), "");
}

// ---- enumerations ----

TEST(UltilsFuntionParseEnum, ReadsNamesInAnyCaseAndDecimalNumbers) {
    struct Case {
        const char* text;
        Theme expected;
    };
    // Blanks around a name are dropped. A number is taken as it is, even with no name for it: "7"
    // gives a Theme outside the list, which callers have to expect.
    for (Case c : {Case{"gym", Theme::Gym}, Case{"GHOST", Theme::Ghost}, Case{"Wedding", Theme::Wedding},
                   Case{" Wedding ", Theme::Wedding}, Case{"2", Theme::Ghost},
                   Case{"7", static_cast<Theme>(7)}, Case{"-1", static_cast<Theme>(-1)}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UltilsFuntion::ParseEnum<Theme>(c.text), c.expected);
    }
}

TEST(UltilsFuntionParseEnum, AnyOtherTextThrows) {
    // A prefix is no match, a blank text is not 0, and a number must be used up to its end:
    // reading as far as it goes would turn "1.5" into 1 and "2x" into 2.
    for (const char* text : {"Gyms", "Gy", "", " ", "1.5", "2x", "two", "Gym,Ghost"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(UltilsFuntion::ParseEnum<Theme>(text), std::invalid_argument);
    }
}

// ---- lists ----

TEST(UltilsFuntionShuffleList, EmptyAndOneElementListsAreLeftAsTheyAre) {
    std::vector<int> empty;
    UltilsFuntion::ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<std::string> one{"only"};
    UltilsFuntion::ShuffleList(one);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
}

TEST(UltilsFuntionShuffleList, EveryOrderIsEquallyLikely) {
    // With a fixed seed the counts are the same on each run, so the tolerance cannot fail by
    // chance.
    engine::Random::Seed(2024);
    std::map<std::vector<int>, int> seen;
    const int kRounds = 60000;
    for (int i = 0; i < kRounds; ++i) {
        std::vector<int> list{0, 1, 2};
        UltilsFuntion::ShuffleList(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each order 10000 ± 4%; a swap-with-any-index shuffle is off by 11%.
    for (auto& [order, count] : seen) EXPECT_NEAR(count, kRounds / 6, kRounds / 6 * 0.04);
}

TEST(UltilsFuntionRandomItem, PicksTheFirstItemWhoseRunningSumExceedsTheDraw) {
    std::vector<std::string> called;
    const std::vector<RandomData> items{
        RandomData(std::string("rare"), 30, [&] { called.push_back("rare"); }),
        RandomData(std::string("common"), 70, [&] { called.push_back("common"); }),
    };
    struct Case {
        float draw;
        const char* expected;  // null for nothing picked
    };
    // The running sums are 30 and 100, and a sum must be greater than the draw: 29.9 is below 30
    // and picks "rare", 30 is not and goes on to "common", and 100 is exceeded by no sum, so
    // nothing is picked or called.
    for (Case c : {Case{0, "rare"}, Case{29.9f, "rare"}, Case{30, "common"}, Case{99.9f, "common"},
                   Case{100, nullptr}}) {
        SCOPED_TRACE(c.draw);
        called.clear();
        const RandomData* picked = UltilsFuntion::RandomItem(items, c.draw);
        if (!c.expected) {
            EXPECT_EQ(picked, nullptr);
            EXPECT_TRUE(called.empty());
            continue;
        }
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(std::any_cast<std::string>(picked->value), c.expected);
        EXPECT_EQ(called, std::vector<std::string>{c.expected});
    }
    const std::vector<RandomData> silent{RandomData(1, 100)};  // an item without a callBack
    // The result points into the caller's list and is no copy, so it is valid as long as the list
    // is.
    EXPECT_EQ(UltilsFuntion::RandomItem(silent, 50), &silent[0]);
}

// ---- touches and the interface ----

TEST(UltilsFuntionClickOverUI, IsTrueWhenTheFirstTouchIsNotOverTheInterface) {
    engine::Screen::Reset();
    engine::World world;
    world.MakeCurrent();
    engine::GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* button = world.CreateGameObject("bt_play", canvas);
    engine::RectTransform& rect = button->transform().EnsureRect();
    // With both anchors in the middle, sizeDelta is the full size: 540 ± 150 across and 1260 ± 60
    // along the height.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.sizeDelta = {300, 120};  // screen pixels 390..690 x 1200..1320
    button->AddComponent<engine::Image>();

    // True stands for a touch clear of the interface, so no touch at all counts as true as well.
    EXPECT_TRUE(UltilsFuntion::isClickOverUI()) << "no touch";
    world.input().PushTouchDown(0, {540, 1260});
    world.Step(1.0 / 60);
    EXPECT_FALSE(UltilsFuntion::isClickOverUI()) << "touch on the button";
    world.input().PushTouchMove(0, {100, 100});
    world.Step(1.0 / 60);
    EXPECT_TRUE(UltilsFuntion::isClickOverUI()) << "touch beside it";
}

}  // namespace
