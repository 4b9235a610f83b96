/*
 * Reads probalityNoDespawn only after the wait has ended, so a change made during the delay still
 * decides whether the object is given back.
 */
#include "game/ui/AutoDeSpawn.h"

#include "game/ui/DelayWait.h"
#include "game/ui/SimplePool.h"

namespace VondelFramework {

void AutoDeSpawn::OnEnable() {
    StartCoroutine(ieDeSpawn());
}

engine::Routine AutoDeSpawn::ieDeSpawn() {
    co_await ieWaitDelay(timeDelay, ignoreTimescale);
    if (probalityNoDespawn <= 0) SimplePool::Despawn(gameObject());
}

}  // namespace VondelFramework
