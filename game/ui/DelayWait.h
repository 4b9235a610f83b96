// The wait shared by the timed components: seconds of scaled game time, or of real time when the
// component ignores the time scale (so it still runs out while the game is paused).
#pragma once

#include "engine/core/Routine.h"

namespace VondelFramework {

engine::Routine ieWaitDelay(float seconds, bool ignoreTimescale);

}  // namespace VondelFramework
