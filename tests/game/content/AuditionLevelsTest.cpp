// The audition levels as a player meets them: in each theme the Easy level is open, a harder level
// asks for more arrows in less time with fewer misses, and every step can be failed (a step that
// allows as many misses as it has arrows passes whatever the player does).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/resources/Resources.h"
#include "game/content/PackagedTable.h"
#include "game/core/EnumText.h"
#include "game/data/CSVSerializer.h"
#include "game/data/DataLevelAudition.h"
#include "game/data/DataMiniGameAudition.h"

namespace game {
namespace {

using content::ReadTable;

struct LevelLoad {
    int arrows = 0;
    float secondsPerArrow = 0;  // the longest of its steps
    int misses = 0;             // the most any step allows
};

LevelLoad LoadOf(const DataMiniGameAudition& level) {
    LevelLoad load;
    for (const DataLevelAudition& step : level.dataLevel) {
        load.arrows += step.maxNode;
        load.secondsPerArrow = std::max(load.secondsPerArrow, step.timePerNode);
        load.misses = std::max(load.misses, step.maxWrongNode);
    }
    return load;
}

TEST(AuditionLevelsTest, HarderLevelsAskMoreAndEveryStepCanBeFailed) {
    engine::Resources::Instance().ClearCache();
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    std::vector<DataMiniGameAudition> levels = ReadTable<DataMiniGameAudition>("dataAudition");
    std::map<BeatMode, std::map<Difficultly, const DataMiniGameAudition*>> byTheme;
    for (DataMiniGameAudition& level : levels) {
        level.dataLevel = ReadTable<DataLevelAudition>(level.dataLevelPath);
        byTheme[level.mode][level.difficultly] = &level;
        for (const DataLevelAudition& step : level.dataLevel)
            EXPECT_LT(step.maxWrongNode, step.maxNode) << level.dataLevelPath << " " << step.idBeat;
    }
    for (const auto& [mode, levels] : byTheme) {
        SCOPED_TRACE(EnumToString(mode));
        ASSERT_EQ(levels.size(), 3u);
        EXPECT_FALSE(levels.at(Difficultly::Easy)->isLock) << "every theme can be tried without an ad";
        const LevelLoad easy = LoadOf(*levels.at(Difficultly::Easy));
        const LevelLoad medium = LoadOf(*levels.at(Difficultly::Medium));
        const LevelLoad hard = LoadOf(*levels.at(Difficultly::Hard));
        EXPECT_LT(easy.arrows, medium.arrows);
        EXPECT_LT(medium.arrows, hard.arrows);
        EXPECT_GE(easy.secondsPerArrow, medium.secondsPerArrow);
        EXPECT_GE(medium.secondsPerArrow, hard.secondsPerArrow);
        EXPECT_GE(easy.misses, medium.misses);
        EXPECT_GE(medium.misses, hard.misses);
    }
    engine::Resources::Instance().ClearCache();
}

}  // namespace
}  // namespace game
