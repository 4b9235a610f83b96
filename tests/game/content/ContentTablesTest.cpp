// The shipped content tables load through the catalogue and hold what the game's screens need.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/resources/Resources.h"
#include "game/content/BeatSheets.h"
#include "game/content/PackagedContent.h"
#include "game/core/EnumText.h"
#include "game/data/CSVSerializer.h"
#include "game/data/GameDataMgr.h"
#include "game/services/ContentNotification.h"

namespace game {
namespace {

class ContentTablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The catalogue loads the beat templates.
        content::UsePackagedContent();
    }
};

TEST_F(ContentTablesTest, EveryTableLoadsThroughTheCatalogue) {
    // The first object only proves that construction does not throw and is gone after this
    // statement, so the checks below build their own.
    ASSERT_NO_THROW(GameDataMgr{nullptr});
    GameDataMgr data(nullptr);
    EXPECT_EQ(data.dictDataMode.size(), 10u);
    EXPECT_EQ(data.dictModePlayBeats.size(), 10u);
    EXPECT_GE(data.dictDataBeat.size(), 120u);
}

TEST_F(ContentTablesTest, EveryThemeHasTwelveBeatsAndTwoLockedByAds) {
    GameDataMgr data(nullptr);
    for (const auto& [mode, ids] : data.dictModePlayBeats) {
        SCOPED_TRACE(EnumToString(mode));
        EXPECT_GE(ids.size(), 12u);
        const auto locked = std::count_if(ids.begin(), ids.end(), [&](const std::string& id) {
            return data.dictDataBeat.At(id).isLockByAds;
        });
        // At least two beats are locked, and the strict comparison below leaves at least one that
        // can be played without watching an ad.
        EXPECT_GE(locked, 2);
        EXPECT_LT(static_cast<size_t>(locked), ids.size());
    }
}

// The tables and the beat sheets describe the same beats at the same tempo.
TEST_F(ContentTablesTest, BeatsAndTemposMatchTheirSheets) {
    GameDataMgr data(nullptr);
    for (const content::Sheet& sheet : content::LoadThemeSheets()) {
        SCOPED_TRACE(sheet.file);
        const DataMode* mode = nullptr;
        for (const auto& [m, row] : data.dictDataMode)
            if (EnumToString(m) == sheet.mode) mode = &row;
        ASSERT_NE(mode, nullptr);
        // Compared exactly, since the loops are rendered to the sheet's step length: a table that
        // differs even slightly would run at another tempo than the clips.
        EXPECT_EQ(mode->timeLoop, sheet.timeLoop);
        for (const content::SheetBeat& beat : sheet.beats) {
            const DataBeat* row = data.dictDataBeat.Find(beat.id);
            ASSERT_NE(row, nullptr) << beat.id;
            EXPECT_EQ(EnumToString(row->modeType), sheet.mode) << beat.id;
            EXPECT_EQ(row->isLockByAds, beat.lockByAds) << beat.id;
            // The paths follow from theme and id, so the beat "gym_fill" of "Gym" needs the prefab
            // "Gameplay/Singers/Gym/gym_fill" and the icon "Icons/Gym/gym_fill". A renamed beat
            // has to change in the sheet and in the table together.
            EXPECT_EQ(row->prefabPath, "Gameplay/Singers/" + sheet.mode + "/" + beat.id);
            EXPECT_EQ(row->iconOnPath, "Icons/" + sheet.mode + "/" + beat.id);
        }
    }
}

TEST_F(ContentTablesTest, AuditionLevelsHaveThreeDifficultiesPerThemeAndPlayableSteps) {
    GameDataMgr data(nullptr);
    // A set per theme, so several levels of the same difficulty count once. The check after the
    // loop then asks for three distinct difficulties in each of ten themes, however many levels
    // there are.
    std::map<BeatMode, std::set<Difficultly>> difficulties;
    bool someLocked = false;
    for (const DataMiniGameAudition& level : data.dataAuditionMode) {
        SCOPED_TRACE(level.dataLevelPath);
        difficulties[level.mode].insert(level.difficultly);
        someLocked = someLocked || level.isLock;
        EXPECT_GE(level.dataLevel.size(), 5u);
        EXPECT_LE(level.dataLevel.size(), 12u);
        const std::vector<std::string>& ids = data.dictModePlayBeats.At(level.mode);
        for (const DataLevelAudition& step : level.dataLevel) {
            // A step may only use a beat of its own level's theme; an id that exists in another
            // theme fails too.
            EXPECT_NE(std::find(ids.begin(), ids.end(), step.idBeat), ids.end()) << step.idBeat;
            EXPECT_GE(step.maxNode, 1);
            EXPECT_LE(step.maxNode, 14);
            EXPECT_GT(step.timePerNode, 0);
            EXPECT_GE(step.maxWrongNode, 0);
        }
    }
    EXPECT_EQ(difficulties.size(), 10u);
    for (const auto& [mode, set] : difficulties) EXPECT_EQ(set.size(), 3u) << EnumToString(mode);
    EXPECT_TRUE(someLocked);
}

TEST_F(ContentTablesTest, EightBackgroundsWithThreeOrMoreBehindRewardedAds) {
    GameDataMgr data(nullptr);
    EXPECT_EQ(data.dictDataBgs.size(), 8u);
    int priced = 0;
    for (const auto& [type, bg] : data.dictDataBgs) {
        // The comparison adds 1 for each background priced with a rewarded ad and 0 for the
        // others.
        priced += bg.price == PriceType::RewardAds;
        EXPECT_EQ(bg.iconPath, "Icons/Backgrounds/" + EnumToString(type));
    }
    EXPECT_GE(priced, 3);
}

TEST_F(ContentTablesTest, SnakeMapsGetFasterAndSomeAreLocked) {
    GameDataMgr data(nullptr);
    const std::vector<DataLevelSnake>& maps = data.dataLevelsSnake;
    // Fatal, because front() below needs a map to exist and a short list would leave the loop with
    // little to compare.
    ASSERT_GE(maps.size(), 6u);
    for (size_t i = 1; i < maps.size(); ++i) {
        // The order of rows in the table is the order of difficulty. Both the starting speed and
        // its increase must grow strictly, so two neighbouring maps with equal values fail.
        EXPECT_GT(maps[i].speedStart, maps[i - 1].speedStart) << i;
        EXPECT_GT(maps[i].deltaSpeedUp, maps[i - 1].deltaSpeedUp) << i;
    }
    EXPECT_TRUE(std::any_of(maps.begin(), maps.end(), [](const DataLevelSnake& m) { return m.isLock; }));
    // The first and slowest map stays open, so there is one to play before anything is unlocked.
    EXPECT_FALSE(maps.front().isLock);
}

TEST_F(ContentTablesTest, ThreeDailyRemindersWithTextAndATimeOfDay) {
    const std::optional<std::string> text = engine::Resources::Instance().LoadText("dataNotification");
    // Must be fatal, as the text is dereferenced in the next statement. The table is read directly
    // here and not through GameDataMgr.
    ASSERT_TRUE(text);
    const std::vector<ContentNotification> rows =
        CSVSerializer::Deserialize<ContentNotification>(*text, "dataNotification");
    ASSERT_EQ(rows.size(), 3u);
    std::set<int32_t> ids;
    for (const ContentNotification& n : rows) {
        EXPECT_FALSE(n.title.empty());
        EXPECT_FALSE(n.content.empty());
        EXPECT_FALSE(n.idChannel.empty());
        EXPECT_GE(n.timeHours, 0);
        EXPECT_LE(n.timeHours, 23);
        EXPECT_FLOAT_EQ(n.intervalTime, 24);
        ids.insert(n.id);
    }
    // Three rows and three distinct ids together mean that no two reminders share an id.
    EXPECT_EQ(ids.size(), 3u);
}

}  // namespace
}  // namespace game
