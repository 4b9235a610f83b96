/*
 * Starts the wait in OnEnable, so an object that is switched on again gets its full delay anew.
 */
#include "game/ui/AutoDisable.h"

#include "engine/core/GameObject.h"
#include "game/ui/DelayWait.h"

namespace VondelFramework {

void AutoDisable::OnEnable() {
    StartCoroutine(ieDisable());
}

engine::Routine AutoDisable::ieDisable() {
    co_await ieWaitDelay(timeDelay, ignoreTimescale);
    gameObject()->SetActive(false);
}

}  // namespace VondelFramework
