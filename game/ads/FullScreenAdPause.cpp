#include "game/ads/FullScreenAdPause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace game {

void FullScreenAdPause::Begin() {
    if (depth_++ > 0) return;
    timeScaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) {
        audioPausedBefore_ = audio->paused();
        audio->SetPaused(true);
    }
}

void FullScreenAdPause::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    Restore();
}

void FullScreenAdPause::Restore() {
    depth_ = 0;
    engine::Time::SetTimeScale(timeScaleBefore_);
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetPaused(audioPausedBefore_);
}

}  // namespace game
