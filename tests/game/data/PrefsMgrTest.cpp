/*
 * Checks PrefsMgr from both sides: through its typed getters and setters, and by looking at the
 * same keys directly in the SettingsStore behind it. PrefsMgr is used through static functions, so
 * each test plugs in its own store with UseStore and unplugs it afterwards. The kFlags table
 * drives the same checks over the boolean settings, and the remaining tests cover scores, dates,
 * reopening and misuse.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/data/PrefsMgr.h"
#include "support/TempFolder.h"

namespace game {
namespace {

class PrefsMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(file));
        PrefsMgr::UseStore(&store);
    }
    // Must come before the store member is destroyed, or PrefsMgr would keep pointing at a dead
    // object.
    void TearDown() override { PrefsMgr::UseStore(nullptr); }

    testing_support::TempFolder dir;
    // Initialised from dir, so it must stay declared after it. store comes last and is therefore
    // destroyed first, before the folder.
    std::filesystem::path file = dir.path() / "settings.db";
    engine::SettingsStore store;
};

struct Flag {
    const char* name;
    std::function<bool()> get;
    std::function<void(bool)> set;
    const char* key;
    bool fresh;
};

// One row per boolean setting; the last two go through GetValue and SetValue with their key
// instead of a named accessor. The stored name need not match the accessor: IsSoundOn is kept
// under Sound and IsRateGame under rated. Renaming a stored key would make settings already saved
// read as their default.
const Flag kFlags[] = {
    {"IsSoundOn", PrefsMgr::IsSoundOn, PrefsMgr::SetIsSoundOn, "Sound", true},
    {"IsMusicOn", PrefsMgr::IsMusicOn, PrefsMgr::SetIsMusicOn, "Music", true},
    {"IsVibrateOn", PrefsMgr::IsVibrateOn, PrefsMgr::SetIsVibrateOn, "Vibrate", true},
    {"IsFirstPlayMiniGameSnake", PrefsMgr::IsFirstPlayMiniGameSnake, PrefsMgr::SetIsFirstPlayMiniGameSnake,
     "FirstPlaySnake", true},
    {"IsClickChangeBg", PrefsMgr::IsClickChangeBg, PrefsMgr::SetIsClickChangeBg, "IsClickChangeBg", false},
    {"IsShowTutorialAudition", PrefsMgr::IsShowTutorialAudition, PrefsMgr::SetIsShowTutorialAudition,
     "IsShowTutorialAudition", false},
    {"IsRateGame", PrefsMgr::IsRateGame, PrefsMgr::SetIsRateGame, "rated", false},
    {"FirstPlay", [] { return PrefsMgr::GetValue<bool>(PrefKeyDeclare::FirstPlay); },
     [](bool v) { PrefsMgr::SetValue(PrefKeyDeclare::FirstPlay, v); }, "FirstPlay", true},
    {"FirstEnterGameplay", [] { return PrefsMgr::GetValue<bool>(PrefKeyDeclare::FirstEnterGameplay); },
     [](bool v) { PrefsMgr::SetValue(PrefKeyDeclare::FirstEnterGameplay, v); }, "FirstEnterGameplay", true},
};

TEST_F(PrefsMgrTest, FreshInstallDefaults) {
    for (const Flag& f : kFlags) EXPECT_EQ(f.get(), f.fresh) << f.name;
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(0), 0);
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(7), 0);
    EXPECT_EQ(PrefsMgr::GetValue<LocalDateTime>(PrefKeyDeclare::DailyRefresh), LocalDateTimeMin());
    EXPECT_TRUE(store.Keys().empty());  // reading writes nothing
}

TEST_F(PrefsMgrTest, BooleansAreStoredAsOneOrZeroUnderTheirKeys) {
    for (const Flag& f : kFlags) {
        SCOPED_TRACE(f.name);
        // Moves away from the default first, so a getter that ignored the store would be caught.
        f.set(!f.fresh);
        // The fallback -1 is neither 0 nor 1, so a key that was not written shows up as a
        // mismatch.
        EXPECT_EQ(store.GetInt(f.key, -1), f.fresh ? 0 : 1);
        EXPECT_EQ(f.get(), !f.fresh);
        f.set(f.fresh);
        EXPECT_EQ(store.GetInt(f.key, -1), f.fresh ? 1 : 0);
    }
}

TEST_F(PrefsMgrTest, OnlyExactlyOneReadsAsTrue) {
    struct Case {
        int64_t stored;
        bool reads;
    };
    for (const Case c : {Case{1, true}, Case{2, false}, Case{0, false}, Case{-1, false}}) {
        store.SetInt("Sound", c.stored);
        EXPECT_EQ(PrefsMgr::IsSoundOn(), c.reads) << c.stored;
    }
    // The last stored number, -1, read as false, so true here can only be the default.
    store.SetString("Sound", "1");  // a text never reads as a number: the default
    EXPECT_TRUE(PrefsMgr::IsSoundOn());
}

TEST_F(PrefsMgrTest, SnakeBestScoresHaveOneKeyPerLevel) {
    PrefsMgr::SetBestScoreLevelSnake(2, 15);
    EXPECT_EQ(store.GetInt("BestScoreLevelSnake_2"), 15);
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(2), 15);
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(1), 0);
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(12), 0);
    EXPECT_EQ(store.Keys(), (std::vector<std::string>{"BestScoreLevelSnake_2"}));
    EXPECT_EQ(PrefsMgr::FormKey(PrefKeyDeclare::BestScoreLevelSnake, {-3}), "BestScoreLevelSnake_-3");
}

TEST_F(PrefsMgrTest, AddValueAddsNumbersAndIgnoresOtherKinds) {
    // Starts from the default 0: 0 + 5 + 10 gives 15. The level in braces becomes part of the key,
    // here BestScoreLevelSnake_1.
    PrefsMgr::AddValue<int32_t>(PrefKeyDeclare::BestScoreLevelSnake, 5, {1});
    PrefsMgr::AddValue<int32_t>(PrefKeyDeclare::BestScoreLevelSnake, 10, {1});
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(1), 15);
    PrefsMgr::SetBestScoreLevelSnake(3, INT32_MAX - 1);
    PrefsMgr::AddValue<int32_t>(PrefKeyDeclare::BestScoreLevelSnake, 5, {3});
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(3), INT32_MAX);  // saturates instead of wrapping negative

    // Comparing all entries also catches a key created by a call that should do nothing.
    const auto before = store.AllEntries();
    PrefsMgr::AddValue(PrefKeyDeclare::Sound, false);
    PrefsMgr::AddValue(PrefKeyDeclare::DailyRefresh, MakeLocalDateTime(2024, 1, 1));
    EXPECT_EQ(store.AllEntries(), before);
}

TEST_F(PrefsMgrTest, DatesAreStoredAsTextAndADamagedOneReadsAsTheDefault) {
    const LocalDateTime moment = MakeLocalDateTime(2024, 3, 1, 23, 59, 7);
    PrefsMgr::SetValue(PrefKeyDeclare::DailyRefresh, moment);
    EXPECT_EQ(store.GetString("DailyRefresh"), "2024-03-01 23:59:07");
    EXPECT_EQ(PrefsMgr::GetValue<LocalDateTime>(PrefKeyDeclare::DailyRefresh), moment);

    engine::log::Capture log;
    store.SetString("DailyRefresh", "03/01/2024 11:59 PM");
    EXPECT_EQ(PrefsMgr::GetValue<LocalDateTime>(PrefKeyDeclare::DailyRefresh), LocalDateTimeMin());
    EXPECT_TRUE(
        log.Contains("PREFS: 'DailyRefresh' holds '03/01/2024 11:59 PM', which is not a date and time"));
}

TEST_F(PrefsMgrTest, ValuesSurviveReopeningTheStore) {
    PrefsMgr::SetIsMusicOn(false);
    PrefsMgr::SetBestScoreLevelSnake(0, 60);
    store.Close();
    // PrefsMgr needs no second UseStore because it is the same store object that was reopened.
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(PrefsMgr::IsMusicOn());
    EXPECT_EQ(PrefsMgr::GetBestScoreLevelSnake(0), 60);
}

TEST_F(PrefsMgrTest, MisuseThrows) {
    const auto unknown = static_cast<PrefKeyDeclare>(99);
    EXPECT_THROW(PrefsMgr::GetValue<bool>(unknown), std::out_of_range);
    EXPECT_THROW(PrefsMgr::SetValue(unknown, true), std::out_of_range);
    EXPECT_THROW(PrefsMgr::AddValue(unknown, true), std::out_of_range);
    // Sound is a boolean key and the snake score a 32-bit integer one, and another type is
    // refused. The score also needs its level, without which its key cannot be formed.
    EXPECT_THROW(PrefsMgr::GetValue<int32_t>(PrefKeyDeclare::Sound), std::logic_error);
    EXPECT_THROW(PrefsMgr::SetValue<float>(PrefKeyDeclare::BestScoreLevelSnake, 1.0f, {1}), std::logic_error);
    EXPECT_THROW(PrefsMgr::GetValue<int32_t>(PrefKeyDeclare::BestScoreLevelSnake), std::invalid_argument);
    EXPECT_TRUE(store.Keys().empty());
}

}  // namespace
}  // namespace game
