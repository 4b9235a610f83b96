// Overlapping plays of one sound: each play takes a copy of the sound's live instance from
// SimplePool (the instance is the pool's template), starts the copy's AudioSource, and gives the
// copy back once its clip has ended. Copies are reused after they are back, never destroyed, and
// survive scene changes like the instance they copy.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/ui/RealTimeDelay.h"

namespace game {

// The copy's source, playing; null when the copy has no AudioSource (it is given back at once) or
// there is no World. `delayAction` waits the clip's length before the give-back.
engine::AudioSource* PlayPooledCopy(const engine::GameObject& instance, const DelayActionFn& delayAction);

}  // namespace game
