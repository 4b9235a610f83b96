// UISpin: turns its object steadily about z while it is active - the ring of the auto-play button
// that says random auto-play is running. Game time, so it stands still while the game is paused.
#pragma once

#include "engine/core/Component.h"

namespace game {

class UISpin : public engine::ComponentT<UISpin> {
  public:
    float degreesPerSecond = -120;  // negative: clockwise

    void Update() override;
};

}  // namespace game
