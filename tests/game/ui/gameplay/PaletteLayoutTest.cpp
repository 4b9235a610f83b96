// The palette's helpers: captions made from beat ids and the grid that places the buttons.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "game/ui/gameplay/BeatCaption.h"
#include "game/ui/gameplay/PaletteGridLayout.h"

namespace game {
namespace {

// The text up to the first underscore is dropped and the remaining underscores separate words, so
// "squid_big_drop" becomes "Big Drop". Doubled and trailing underscores add no empty words. An id
// with nothing after its prefix falls back to it, giving "Gym" for "gym_", and an empty id gives
// an empty caption.
TEST(BeatCaption, DropsTheThemePrefixAndCapitalisesEachWord) {
    const std::pair<const char*, const char*> cases[] = {
        {"gym_kick", "Kick"},      {"squid_big_drop", "Big Drop"},
        {"kids__fill_", "Fill"},   {"lead", "Lead"},
        {"gym_", "Gym"},           {"", ""},
        {"office_hats2", "Hats2"},
    };
    for (const auto& [id, caption] : cases) EXPECT_EQ(BeatCaption(id), caption) << id;
}

class PaletteGridLayoutTest : public ::testing::Test {
  protected:
    engine::World world;
    PaletteGridLayout* grid = nullptr;
    engine::GameObject* container = nullptr;

    void SetUp() override {
        world.MakeCurrent();
        container = world.CreateGameObject("ContentBeat");
        engine::RectTransform& rect = container->transform().EnsureRect();
        // Three rows fit exactly: 3 * 200 + 2 * 10 = 620. Five columns take 5 * 180 + 4 * 16 = 964
        // of the 1000 width.
        rect.sizeDelta = {1000, 620};
        grid = container->AddComponent<PaletteGridLayout>();
        grid->columns = 5;
        grid->cellSize = {180, 200};
        grid->spacing = {16, 10};
    }
    engine::GameObject* AddButton() {
        engine::GameObject* b = world.CreateGameObject("bt_beat", container);
        // The tests read positions through rect(), so each button needs one.
        b->transform().EnsureRect();
        return b;
    }
};

TEST_F(PaletteGridLayoutTest, RowsFillFromTheTopAndTheShortLastRowIsCentred) {
    std::vector<engine::GameObject*> buttons;
    // Thirteen buttons in five columns make rows of 5, 5 and 3.
    for (int i = 0; i < 13; ++i) buttons.push_back(AddButton());
    grid->Layout();
    auto at = [&](int i) { return buttons[i]->transform().rect()->anchoredPosition; };
    // Positions are cell centres measured down from the top: half a cell gives -100, and each
    // further row is 200 + 10 lower.
    EXPECT_FLOAT_EQ(at(0).y, -100);
    EXPECT_FLOAT_EQ(at(5).y, -310);
    EXPECT_FLOAT_EQ(at(10).y, -520);
    EXPECT_FLOAT_EQ(at(2).x, 0) << "a full row is centred";
    // Neighbouring columns are 180 + 16 = 196 apart.
    EXPECT_FLOAT_EQ(at(4).x - at(0).x, 4 * 196);
    EXPECT_FLOAT_EQ(at(11).x, 0) << "the three of the last row sit in the middle";
    EXPECT_FLOAT_EQ(at(10).x, -196);
    EXPECT_FLOAT_EQ(buttons[0]->transform().localScale().x, 1);
}

TEST_F(PaletteGridLayoutTest, HiddenButtonsTakeNoCellAndTooManyRowsShrinkToFit) {
    std::vector<engine::GameObject*> buttons;
    for (int i = 0; i < 20; ++i) buttons.push_back(AddButton());
    buttons[0]->SetActive(false);
    grid->Layout();
    // Buttons 1 and 6 are five apart, one full row, so they share a column.
    EXPECT_FLOAT_EQ(buttons[1]->transform().rect()->anchoredPosition.x,
                    buttons[6]->transform().rect()->anchoredPosition.x);
    // 19 shown: 4 rows of 200 with 3 gaps of 10 = 830 > 620.
    const float scale = 620.0f / 830.0f;
    EXPECT_NEAR(buttons[1]->transform().localScale().x, scale, 1e-5);
    const engine::GameObject* lowest = buttons[19];
    // The anchored position is the cell's centre, so half a scaled cell, about 74.7, leads to its
    // lower edge.
    const float bottom = lowest->transform().rect()->anchoredPosition.y - 100 * scale;
    EXPECT_NEAR(bottom, -620, 1e-3) << "the last row ends at the container's bottom";
}

}  // namespace
}  // namespace game
