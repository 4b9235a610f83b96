// The audition stage: one slot per level step, in two to four rows centred across the view, and
// slots that ignore touches outside Basic games.
#include <gtest/gtest.h>

#include "StageWorld.h"
#include "engine/render/SortingGroup.h"

namespace stage_test {
namespace {

class AuditionStage : public StageWorld {};

TEST_F(AuditionStage, LaysOutOneSlotPerStepInCentredRows) {
    struct Case {
        float widthView;
        int steps;
        std::vector<int> rows;
    } cases[] = {
        {6, 10, {3, 3, 4}},        // 4 per row: 3 rows
        {4.5f, 14, {3, 3, 4, 4}},  // 3 per row: 5 rows clamped to 4, the last row's extra moved up
        {10, 4, {2, 2}},           // one row's worth still takes two rows
    };
    game::GeneralVariables::gameMode = game::GameMode::Audition;
    root()->sceneMgr->LoadGameplay();
    Frames(1);
    ASSERT_EQ(stage()->AuditionSlots().size(), 10u);  // the test level has ten steps
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        stage()->widthView = c.widthView;
        stage()->InitSlotsAudition(c.steps);
        const auto all = stage()->AuditionSlots();
        ASSERT_GE(all.size(), static_cast<size_t>(c.steps));
        for (size_t k = 0; k < all.size(); ++k)
            EXPECT_EQ(all[k]->gameObject()->activeSelf(), k < static_cast<size_t>(c.steps));
        size_t s = 0;
        for (int k : c.rows) {
            const float y = all[s]->transform().localPosition().y;
            const float step = c.widthView / (k + 0.5f);
            for (int i = 0; i < k; ++i) {
                const engine::Vec3 p = all[s + i]->transform().localPosition();
                EXPECT_FLOAT_EQ(p.y, y);
                EXPECT_NEAR(p.x, -c.widthView / 2 - step / 4 + step * (i + 1), 1e-4);
                EXPECT_EQ(all[s + i]->gameObject()->GetComponent<engine::SortingGroup>()->sortingOrder,
                          50 - static_cast<int>(std::nearbyint(y * 10)));
            }
            // Centred: the margins left of the first and right of the last are equal.
            EXPECT_NEAR(all[s]->transform().localPosition().x + c.widthView / 2,
                        c.widthView / 2 - all[s + k - 1]->transform().localPosition().x, 1e-4);
            s += static_cast<size_t>(k);
        }
        EXPECT_EQ(s, static_cast<size_t>(c.steps));
    }
}

TEST_F(AuditionStage, AuditionSingersPlayOnTheClockButIgnoreTouches) {
    game::GeneralVariables::gameMode = game::GameMode::Audition;
    root()->sceneMgr->LoadGameplay();
    Advance(0.5);
    EXPECT_FALSE(stage()->trContainBeatsBasicMode->gameObject().activeSelf());
    stage()->ApplyBeatAuditionToSlot(0, "g_two");
    game::SlotBeatController& s = *stage()->AuditionSlots()[0];
    EXPECT_FALSE(s.IsSlotEmpty());
    EXPECT_TRUE(stage()->IsLoopRunning());
    EXPECT_EQ(snapshot()["stage"]["slots"][0]["id"], "g_two");
    const engine::Vec2 at = TouchPointOf(s);
    TouchDown(at);
    Advance(0.1);
    TouchMove({at.x, at.y - 1.5f});
    TouchUp({at.x, at.y - 1.5f});
    EXPECT_FALSE(s.IsSlotEmpty());
    EXPECT_EQ(game::GeneralVariables::slotSelected, nullptr);
}

}  // namespace
}  // namespace stage_test
