// SlotConfig: what a beat character tells the slot that wears it - the clips it sings, one per
// cycle in order (wrapping), how many loop steps one cycle lasts, and whether its "Play" animation
// spans the whole clip sequence or only the current step. Set in each singer template.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace game {

class SlotConfig : public engine::ComponentT<SlotConfig> {
  public:
    std::vector<engine::AudioClipPtr> frequenceSounds;  // at least one clip
    int32_t cycleLoop = 1;                              // loop steps per clip, at least 1
    bool isReplayAnimNextStep = false;
};

}  // namespace game
