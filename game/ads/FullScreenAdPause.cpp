#include "game/ads/FullScreenAdPause.h"

#include "game/core/GameFreeze.h"

namespace game {

// An adapter that goes while its ad is on screen gives its hold back.
FullScreenAdPause::~FullScreenAdPause() {
    if (depth_ > 0) GameFreeze::Release();
}

void FullScreenAdPause::Begin() {
    if (depth_++ == 0) GameFreeze::Hold();
}

void FullScreenAdPause::End() {
    if (depth_ == 0 || --depth_ > 0) return;
    GameFreeze::Release();
}

}  // namespace game
