// The difficulty badges of the audition level cards: every Difficultly the levels use has a row in
// SpriteConfig whose sprite loads, and the three are different pictures.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stdexcept>

#include "engine/resources/Resources.h"
#include "game/content/PackagedTable.h"
#include "game/core/EnumText.h"
#include "game/data/CSVSerializer.h"
#include "game/data/DataMiniGameAudition.h"
#include "game/data/SpriteMgr.h"

namespace game {
namespace {

using content::ReadTable;

TEST(DifficultyIconTest, EveryDifficultyOfTheLevelsHasItsBadge) {
    engine::Resources::Instance().ClearCache();
    engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
    std::set<Difficultly> used;
    for (const DataMiniGameAudition& level : ReadTable<DataMiniGameAudition>("dataAudition"))
        used.insert(level.difficultly);
    EXPECT_EQ(used.size(), 3u);

    std::set<const engine::Texture*> pictures;
    for (Difficultly difficulty : used) {
        SCOPED_TRACE(EnumToString(difficulty));
        const SpriteConfig::SpritePath* row = SpriteConfig::Find(difficulty);
        ASSERT_NE(row, nullptr);
        const engine::SpritePtr badge = SpriteMgr::LoadSprite(*row);
        ASSERT_NE(badge, nullptr) << row->path;
        EXPECT_GT(badge->rect.w, badge->rect.h) << "a wide badge";
        pictures.insert(badge->texture.get());
    }
    EXPECT_EQ(pictures.size(), used.size());
    engine::Resources::Instance().ClearCache();
}

}  // namespace
}  // namespace game
