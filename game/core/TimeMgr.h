// TimeMgr: the static clock board. Game-time stamps (engine scaled seconds) of when ads were last
// shown and of the last drop interstitial, compared by the ad rules; and the day-change test on the
// stored DailyRefresh date. The "never shown" stamps start at the most negative float, so every test
// of the form now - stamp > interval passes until the first stamp. Main thread only.
#pragma once

#include <functional>
#include <limits>

#include "game/core/LocalDateTime.h"
#include "game/data/PrefKeyDeclare.h"

namespace game {

class TimeMgr {
  public:
    static inline float markTimeEnterGame = 0;
    static inline float lastTimeShowInter = std::numeric_limits<float>::lowest();
    static inline float lastTimeShowReward = std::numeric_limits<float>::lowest();
    static inline float lastTimeShowCollapsible = std::numeric_limits<float>::lowest();
    static inline float timeEnterGameplay = 0;
    static inline float lastTimeShowInterDragItem = 0;

    // Local date and time now, from the clock in place (the device's unless a test set another).
    static LocalDateTime GetCurrentTime();
    // Null goes back to the device's clock.
    static void SetClock(std::function<LocalDateTime()> clock);

    // Stores the local time now under `key` (a date-and-time preference).
    static void SaveTimeClaimReward(PrefKeyDeclare key);

    // True when now is later than the stored DailyRefresh moment and falls on another calendar day.
    // A clock set back never reports a refresh until it passes the stored moment again.
    static bool IsDailyRefresh();
};

}  // namespace game
