#include "game/core/GameFreeze.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace game {

void GameFreeze::Hold() {
    if (depth_++ > 0) return;
    timeScaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) {
        audioPausedBefore_ = audio->paused();
        audio->SetPaused(true);
    }
}

void GameFreeze::Release() {
    if (depth_ == 0 || --depth_ > 0) return;
    engine::Time::SetTimeScale(timeScaleBefore_);
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetPaused(audioPausedBefore_);
}

}  // namespace game
