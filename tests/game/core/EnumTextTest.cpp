/*
 * Pins the names and numbers of the game's enums as their name tables report them. Listing walks
 * one enum's table, checks numbering and uniqueness as it goes, and returns the names joined by
 * spaces, so a single expected string fixes both the content and the order of that table. The
 * second test covers lookup by name and by number, and the text given for values outside the
 * table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/core/AroundType.h"
#include "game/core/BackgroundType.h"
#include "game/core/BeatMode.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/ComboType.h"
#include "game/core/CurrencyType.h"
#include "game/core/Difficultly.h"
#include "game/core/DirectionType.h"
#include "game/core/EnumText.h"
#include "game/core/GameMode.h"
#include "game/core/PriceType.h"
#include "game/core/TutorialType.h"
#include "game/core/UnlockType.h"
#include "game/data/PrefKeyDeclare.h"

namespace game {
namespace {

// Content tables and stored values use these names and numbers, so each table must list every
// enumerator once, numbered from 0 in order.
template <NamedEnum T>
std::string Listing() {
    std::string out;
    std::set<std::string_view> names;
    int64_t expected = 0;
    for (const auto& entry : VondelFramework::EnumNames<T>::list) {
        // The counter moves on with each entry, so the first must be 0, the second 1 and so on.
        // EXPECT rather than ASSERT is needed here: a fatal assertion returns without a value,
        // which a function returning a string does not allow.
        EXPECT_EQ(static_cast<int64_t>(entry.value), expected++) << EnumTypeName<T>() << "::" << entry.name;
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        out += (out.empty() ? "" : " ") + std::string(entry.name);
    }
    return out;
}

TEST(EnumText, EveryTableListsItsEnumeratorsInValueOrder) {
    EXPECT_EQ(Listing<BeatMode>(), "Gym Wedding Ghost SquidGame Old Office Baby Children Student RatDance");
    EXPECT_EQ(Listing<GameMode>(), "Basic Audition Snake");
    EXPECT_EQ(Listing<BackgroundType>(), "Cemetery Beach Disco UnderSea Space NightCity Karaoke Desert");
    EXPECT_EQ(Listing<DirectionType>(), "Up Down Left Right");
    EXPECT_EQ(Listing<Difficultly>(), "Easy Medium Hard");
    EXPECT_EQ(Listing<ComboType>(), "Amazing Cool Great Perfect");
    EXPECT_EQ(Listing<CauseLeaveGame>(), "None RateGame ShowAds");
    EXPECT_EQ(Listing<PriceType>(), "Free RewardAds");
    EXPECT_EQ(Listing<UnlockType>(), "Free RewardAds");
    EXPECT_EQ(Listing<AroundType>(), "Left Right Top Down TopLeft TopRight DownLeft DownRight");
    EXPECT_EQ(Listing<CurrencyType>(), "Gold");
    EXPECT_EQ(Listing<TutorialType>(), "Classic");
    EXPECT_EQ(Listing<PrefKeyDeclare>(),
              "FirstPlay DailyRefresh Sound Music Vibrate FirstEnterGameplay IsClickChangeBg "
              "IsShowTutorialAudition "
              "RateGame BestScoreLevelSnake FirstPlaySnake MusicVolume SoundVolume");
}

TEST(EnumText, LookupsAreExactAndUndefinedValuesPrintAsNumbers) {
    EXPECT_EQ(EnumFromName<BeatMode>("Ghost"), BeatMode::Ghost);
    EXPECT_FALSE(EnumFromName<BeatMode>("ghost").has_value());
    EXPECT_EQ(EnumFromValue<BackgroundType>(5), BackgroundType::NightCity);
    // The table has eight backgrounds, numbered 0 to 7, so 8 is the first number past the end.
    EXPECT_FALSE(EnumFromValue<BackgroundType>(8).has_value());
    EXPECT_EQ(EnumToString(BeatMode::RatDance), "RatDance");
    EXPECT_EQ(EnumToString(static_cast<BeatMode>(42)), "42");
    EXPECT_FALSE(EnumIsDefined(static_cast<GameMode>(-1)));
}

}  // namespace
}  // namespace game
