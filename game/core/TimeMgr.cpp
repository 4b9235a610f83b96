/*
 * Supplies the current local time from a replaceable clock, stores it under preference keys and
 * tests whether the day has changed.
 */
#include "game/core/TimeMgr.h"

#include "game/data/PrefsMgr.h"

namespace game {
namespace {

std::function<LocalDateTime()>& Clock() {
    // Created on first use; an empty function means the device's clock.
    static std::function<LocalDateTime()> clock;
    return clock;
}

}  // namespace

LocalDateTime TimeMgr::GetCurrentTime() {
    return Clock() ? Clock()() : LocalDateTimeNow();
}

void TimeMgr::SetClock(std::function<LocalDateTime()> clock) {
    Clock() = std::move(clock);
}

void TimeMgr::SaveTimeClaimReward(PrefKeyDeclare key) {
    PrefsMgr::SetValue(key, GetCurrentTime());
}

bool TimeMgr::IsDailyRefresh() {
    using namespace std::chrono;
    const LocalDateTime stored = PrefsMgr::GetValue<LocalDateTime>(PrefKeyDeclare::DailyRefresh);
    const LocalDateTime now = GetCurrentTime();
    if (now <= stored) return false;
    const year_month_day a{floor<days>(now)};
    const year_month_day b{floor<days>(stored)};
    // Compares dates, not elapsed time: 23:59 to 00:01 is a refresh after two minutes. Nothing is
    // stored here, so the answer stays true until the saved moment is moved on.
    return a.day() != b.day() || a.month() != b.month() || a.year() != b.year();
}

}  // namespace game
