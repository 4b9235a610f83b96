/*
 * The flag picks the clock once, when the routine starts; the whole wait then uses it.
 */
#include "game/ui/DelayWait.h"

namespace VondelFramework {

engine::Routine ieWaitDelay(float seconds, bool ignoreTimescale) {
    if (ignoreTimescale)
        co_await engine::WaitForSecondsRealtime{seconds};
    else
        co_await engine::WaitForSeconds{seconds};
}

}  // namespace VondelFramework
