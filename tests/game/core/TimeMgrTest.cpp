/*
 * Checks when TimeMgr reports a daily refresh, which depends on the time stored under DailyRefresh
 * and the current time. Both are controlled here, the stored one through PrefsMgr on a temporary
 * settings store and the current one through an injected clock. Claiming a reward writes the
 * clock's time back, which ends the refresh until the date moves on.
 */
#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "game/core/TimeMgr.h"
#include "game/data/PrefsMgr.h"
#include "support/TempFolder.h"

namespace game {
namespace {

class TimeMgrTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open(dir.path() / "settings.db"));
        PrefsMgr::UseStore(&store);
    }
    // PrefsMgr and TimeMgr are set through static calls, so both are reset before the store goes
    // away with the fixture.
    void TearDown() override {
        PrefsMgr::UseStore(nullptr);
        TimeMgr::SetClock(nullptr);
    }
    void SetNow(LocalDateTime now) {
        TimeMgr::SetClock([now] { return now; });
    }

    testing_support::TempFolder dir;
    engine::SettingsStore store;
};

TEST_F(TimeMgrTest, DailyRefreshIsTrueOnlyForALaterMomentOnAnotherDay) {
    struct Case {
        const char* name;
        LocalDateTime stored;
        LocalDateTime now;
        bool refresh;
    };
    // The last two cases keep day number 2 on both sides, so comparing only the day of the month
    // would miss them. The case stored later than now shows that a different date alone is not
    // enough.
    const Case cases[] = {
        {"23:59 yesterday, now 00:01", MakeLocalDateTime(2024, 3, 1, 23, 59),
         MakeLocalDateTime(2024, 3, 2, 0, 1), true},
        {"same day, an hour later", MakeLocalDateTime(2024, 3, 2, 8, 0), MakeLocalDateTime(2024, 3, 2, 9, 0),
         false},
        {"stored later than now", MakeLocalDateTime(2024, 3, 5), MakeLocalDateTime(2024, 3, 2), false},
        {"same moment", MakeLocalDateTime(2024, 3, 2, 9, 0), MakeLocalDateTime(2024, 3, 2, 9, 0), false},
        {"same day and month, a year on", MakeLocalDateTime(2023, 3, 2, 9, 0),
         MakeLocalDateTime(2024, 3, 2, 10, 0), true},
        {"same day of another month", MakeLocalDateTime(2024, 2, 2, 9, 0),
         MakeLocalDateTime(2024, 3, 2, 10, 0), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefsMgr::SetValue(PrefKeyDeclare::DailyRefresh, c.stored);
        SetNow(c.now);
        EXPECT_EQ(TimeMgr::IsDailyRefresh(), c.refresh);
    }
}

TEST_F(TimeMgrTest, NeverStampedRefreshesAndAClaimStampsNow) {
    SetNow(MakeLocalDateTime(2024, 3, 2, 9, 30, 15));
    EXPECT_TRUE(TimeMgr::IsDailyRefresh());

    TimeMgr::SaveTimeClaimReward(PrefKeyDeclare::DailyRefresh);
    EXPECT_EQ(store.GetString("DailyRefresh"), "2024-03-02 09:30:15");
    EXPECT_FALSE(TimeMgr::IsDailyRefresh());
    // Only 14 hours, 29 minutes and 45 seconds after the claim, but on the next date: the calendar
    // day counts, not 24 elapsed hours.
    SetNow(MakeLocalDateTime(2024, 3, 3, 0, 0, 0));
    EXPECT_TRUE(TimeMgr::IsDailyRefresh());
}

TEST_F(TimeMgrTest, WithoutAnInjectedClockTheDeviceClockIsUsed) {
    const LocalDateTime before = LocalDateTimeNow();
    const LocalDateTime now = TimeMgr::GetCurrentTime();
    const LocalDateTime after = LocalDateTimeNow();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace game
