// One animation playing on one track of an AnimationState, with its own clock.
#pragma once

#include <string>

#include "engine/anim/Animation.h"

namespace engine {

struct TrackEntry {
    const Animation* animation = nullptr;
    int trackIndex = 0;
    bool loop = false;
    float trackTime = 0;  // seconds since it started, scaled; settable to seek
    float timeScale = 1;  // this entry's own speed, on top of the state's

    const std::string& name() const { return animation->name; }
    float duration() const { return animation->duration; }
    // Where in the animation the pose comes from: wrapped when looping, held at the end otherwise.
    float animationTime() const { return animation->LocalTime(trackTime, loop); }
    // True once the animation has played through at least once (for a loop: its first lap).
    bool IsComplete() const { return trackTime >= animation->duration; }
};

}  // namespace engine
