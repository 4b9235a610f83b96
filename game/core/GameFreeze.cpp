#include "game/core/GameFreeze.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace game {

// Holds rather than a saved scale: what the game asks for while frozen (a revive reward that closes
// a freezing popup sets the time scale back to 1) takes effect at the release.
void GameFreeze::Hold() {
    if (depth_++ > 0) return;
    engine::Time::HoldTimeScale();
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetHeld(true);
}

void GameFreeze::Release() {
    if (depth_ == 0 || --depth_ > 0) return;
    engine::Time::ReleaseTimeScale();
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetHeld(false);
}

}  // namespace game
