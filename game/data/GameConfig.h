// GameConfig: the game's tuning constants, by the names the rules use.
#pragma once

#include "engine/core/Math.h"

namespace game {

struct GameConfig {
    // Seconds from start-up to the first screen.
    static constexpr float DelayEnterGame = 1.9f;
    // Seconds a toast stays up.
    static constexpr float TIME_HIDE_POPUP_TEXT = 3.0f;
    // The screens' reference resolution; its width scales the safe-area inset of panels.
    static constexpr engine::Vec2 OriginScreenResolution{1080, 2520};
    // A dimmed default character.
    static constexpr engine::Color COLOR_DEFAULTGUY_OFF{175 / 255.0f, 175 / 255.0f, 175 / 255.0f, 1};
    // The Basic slot locked behind a rewarded video.
    static constexpr int IndexSlotLock = 7;
    // Fewest beats of a random fill.
    static constexpr int MinBeatPlayRandom = 4;
    // Seconds of the ad-break count-down.
    static constexpr int TimeCoolDownAdsBreak = 3;
    // Endless audition: seconds taken off the time per arrow at each step.
    static constexpr float DeltaTimeReduceEndlessMode = 0.035f;
    // Endless audition: the value the arrow-growth counter is reset to.
    static constexpr int MaxStepIncreaseNode = 2;
    // Endless audition: wrong presses allowed per step.
    static constexpr int MaxWrongNodeEndlessMode = 1;
    // Seconds of the audition revive offer.
    static constexpr float TimeRevive = 5.0f;
};

}  // namespace game
