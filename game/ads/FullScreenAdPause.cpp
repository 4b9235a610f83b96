#include "game/ads/FullScreenAdPause.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Time.h"

namespace game {

void FullScreenAdPause::Begin() {
    if (depth_++ > 0) return;
    engine::Time::HoldTimeScale();
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetHeld(true);
}

void FullScreenAdPause::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    Restore();
}

void FullScreenAdPause::Restore() {
    depth_ = 0;
    engine::Time::ReleaseTimeScale();
    if (engine::AudioEngine* audio = engine::AudioEngine::Current()) audio->SetHeld(false);
}

}  // namespace game
